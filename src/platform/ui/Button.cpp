/*
 * Pointer down and up set and clear a pressed flag, and LateUpdate turns that flag and the
 * interactable state into tint and scale. Clicks from the pointer and from code both go through
 * Click(), so they pass the same checks.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/ui/RectTransform.h"

namespace platform {

bool Button::IsInteractable() const {
  if (!interactable) return false;
  auto* rt = GetComponent<RectTransform>();
  // Without a RectTransform or a valid layout, the button's own flag decides alone.
  return !rt || !rt->layout().valid || rt->layout().interactable;
}

void Button::Click() {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::LateUpdate() {
  Graphic* g = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (g) g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  // Shrink while held; back to the rest scale on release.
  Transform* t = transform();
  if (pressed_ && !scaled_) {
    // Captured at each press, so release brings back the scale the object had just before it.
    restScale_ = t->localScale();
    t->localScale(restScale_ * pressedScale);
    scaled_ = true;
  } else if (!pressed_ && scaled_) {
    t->localScale(restScale_);
    scaled_ = false;
  }
}

void Button::OnDisable() {
  pressed_ = false;
  if (scaled_) {
    transform()->localScale(restScale_);
    scaled_ = false;
  }
}

void Button::WriteState(Json& out) const { out["interactable"] = interactable; }

}  // namespace platform
