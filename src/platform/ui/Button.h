#pragma once
// A button: press handlers run on a click while it is interactable; its target graphic is
// tinted for the normal, pressed and disabled looks.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pointer.h"

namespace platform {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
  Color normalColor{1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.62f, 0.62f, 0.62f, 0.75f};
  float pressedScale = 0.94f;  // the button shrinks a little while held

  Event<> onClick;        // press handlers
  Event<> onPointerDown;  // the pointer went down on it (for press feedback)

  // Interactable, and no canvas group above it says otherwise.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // Runs the press handlers as a click would (when interactable).
  void Click();

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
  void LateUpdate() override;  // applies the tint
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  bool pressed_ = false;
  bool scaled_ = false;
  Vector3 restScale_{1.0f};
};

// Scene events for any element's pointer moments.
class PointerEvents : public Component, public PointerHandler {
 public:
  Event<const PointerEventData&> onDown, onUp, onClick;
  void OnPointerDown(const PointerEventData& e) override { onDown.Invoke(e); }
  void OnPointerUp(const PointerEventData& e) override { onUp.Invoke(e); }
  void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
};

}  // namespace platform
