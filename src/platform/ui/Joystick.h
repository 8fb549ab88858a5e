#pragma once
// The floating joystick: its own rectangle is the touch area; a press there makes the
// background appear under the finger, the handle follows the finger within the background's
// radius, and the two axes are the handle's offset over that radius, each in [-1, 1].
// Without a finger on it, the arrow keys and WASD push it to full deflection (a diagonal at
// length 1). A script's axes ("axis h v") override both while they are set.
#include "platform/core/Component.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Joystick : public Component, public PointerHandler {
 public:
  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  float handleRange = 1.0f;  // fraction of the background's radius the handle may travel
  float deadZone = 0.0f;     // magnitudes below it read as 0
  bool hideWhenReleased = true;

  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  Vector2 Direction() const;
  bool isHeld() const { return held_; }

  void Start() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool handlesDrag() const override { return true; }
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  void Follow(const Vector2& screen);
  Vector2 input_{0.0f};
  Vector2 centre_{0.0f};
  bool held_ = false;
};

}  // namespace platform
