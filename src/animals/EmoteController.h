#pragma once
// One emote bubble at a time above an animal. Each controller owns one HUD bubble per emote,
// made when it is created and kept inactive until shown; without a HUD it stays silent. The
// seven wait under one holder of the emote group (named after the animal), inactive while
// nothing shows, so the HUD's layout passes one object per silent animal.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace platform {
class Animator;
}  // namespace platform

namespace game {

class UIManager;
class UI_follow_worldObject;

class EmoteController : public platform::Component {
 public:
  enum class Emote { Alert = 0, Heart = 1, Growth = 2, Mate = 3, Born = 4, Get = 5, Save = 6 };

  platform::Ref<UI_follow_worldObject> _alert, _heart, _growth, _mate, _born, _get, _save;
  Emote _currentEmote = Emote::Alert;                    // the emote last shown
  platform::Ref<UI_follow_worldObject> _currentBubble;  // its bubble
  platform::Ref<UIManager> _ui;
  platform::Ref<platform::Animator> _animator;  // the current bubble's first child's
  bool isNoEmote = false;
  platform::Coroutine emoteRoutine;

  bool isShowing = false;
  platform::Ref<platform::Transform> target;  // the object the bubble keeps over
  float duration = 0.0f;                      // of the emote showing; kUntilHidden: until hidden

  static constexpr float kUntilHidden = -99.0f;
  static constexpr float kHideTime = 1.0f;  // the "hide" animation before the bubble goes

  // Shows `emoteType` over `target` for `duration` seconds (kUntilHidden: until hidden).
  void ShowEmote(platform::Transform* target, Emote emoteType, float duration);
  void HideEmote();

  void Awake() override;
  void OnDestroy() override;
  void WriteState(platform::Json& out) const override;
  static const char* EmoteName(Emote e);

 private:
  platform::Ref<UI_follow_worldObject>& BubbleFor(Emote e);
  void Park();  // the current bubble and the holder inactive
  void HideBubble();
  // "Emotes_<animal>_<id>": animals of one species and power share a name.
  std::string HolderName() const;
  platform::Ref<platform::GameObject> holder_;
  platform::Coroutine ShowRoutine(float duration);
  bool shownOnce_ = false;
};

}  // namespace game
