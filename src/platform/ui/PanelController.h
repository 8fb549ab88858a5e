#pragma once
// Shows and hides one panel with animations (fade, scale, slide, alone or together), reports
// when a show or a hide has finished, and after hiding applies its on-hide action. With
// `showOnEnable`, activating the object shows the panel. Animations run on real time, so they
// play while the game is paused.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Types.h"

namespace platform {

class CanvasGroup;

enum class OnHideAction { Nothing, Deactivate, Destroy };
enum class PanelState { Hidden, Showing, Shown, Hiding };

struct PanelAnimation {
  bool fade = true;
  bool scale = false;
  bool slide = false;
  float duration = 0.25f;
  float delay = 0.0f;
  float fromScale = 0.6f;                  // start (show) or end (hide) scale
  Vector2 slideOffset{0.0f, -300.0f};      // canvas units from the rest position
  bool overshoot = true;                   // a small bounce at the end of a show
};

class PanelController : public Component {
 public:
  PanelAnimation showAnimation;
  PanelAnimation hideAnimation{.fade = true, .scale = false, .slide = false, .duration = 0.2f, .delay = 0.0f,
                               .fromScale = 0.8f, .slideOffset = {0.0f, -300.0f}, .overshoot = false};
  OnHideAction onHideAction = OnHideAction::Deactivate;
  bool showOnEnable = false;
  bool startHidden = false;  // when first created without showing, start invisible

  Event<> OnShowFinished;
  Event<> OnHideFinished;

  // Activates the object if needed and plays the show animation.
  void Show();
  // Plays the hide animation, then applies the on-hide action.
  void Hide();
  PanelState state() const { return state_; }
  bool isVisible() const { return state_ == PanelState::Shown || state_ == PanelState::Showing; }
  // Jumps to the end of the running animation (tests and skips).
  void Finish();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void WriteState(Json& out) const override;

 private:
  void Apply(float t, const PanelAnimation& a, bool showing);
  void Complete();
  void CaptureRest();
  CanvasGroup* group();
  // A hidden panel lets presses through to what lies below it; shown, it catches them as authored.
  void CatchPresses(bool on);
  PanelState state_ = PanelState::Shown;
  float elapsed_ = 0.0f;
  bool restCaptured_ = false;
  Vector3 restScale_{1.0f};
  Vector2 restPosition_{0.0f};
  bool pressesOff_ = false;
  bool authoredBlocks_ = true;
};

}  // namespace platform
