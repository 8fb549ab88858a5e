/*
 * Converts a press and its drags into a direction vector of length 1 at most. The press sets
 * centre_, each drag goes through Follow to update input_ and the handle, and release or disabling
 * clears them for reading; Direction then picks between script, finger and keys.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/input/Input.h"

namespace platform {

Vector2 Joystick::Direction() const {
  if (auto axes = Input::scriptedAxes()) return *axes;
  if (held_) return input_;
  // Keys give full deflection; a diagonal is no longer than a straight push.
  const Vector2 keys = Input::keyAxes();
  // 0.7071 is 1/√2, so (1, 1) becomes about (0.707, 0.707), of length 1.
  return keys.x != 0.0f && keys.y != 0.0f ? keys * 0.70710678f : keys;
}

void Joystick::Start() {
  if (hideWhenReleased && background) background->gameObject()->SetActive(false);
}

void Joystick::Follow(const Vector2& screen) {
  if (!background) return;
  auto* self = GetComponent<RectTransform>();
  // The matrix's first element serves as pixels per canvas unit, with 1 until a layout exists.
  const float scale = self && self->layout().valid ? std::abs(self->layout().toScreen[0][0]) : 1.0f;
  // Radius in pixels: half the background's width on screen.
  const float radius = std::max(background->sizeDelta.x * 0.5f * scale, 1.0f);
  // With a 200-unit background at scale 2 the radius is 200 pixels; a finger 100 pixels to the
  // right gives 0.5, and the handle moves 50 units at handleRange 1.
  Vector2 v = (screen - centre_) / radius;
  float m = glm::length(v);
  if (m > 1.0f) v /= m, m = 1.0f;
  // Only the reported input is zeroed; the handle still follows the finger inside the dead zone.
  input_ = m < deadZone ? Vector2{0.0f} : v;
  if (handle) handle->anchoredPosition = v * (background->sizeDelta.x * 0.5f) * handleRange;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  held_ = true;
  centre_ = e.position;
  if (background) {
    background->gameObject()->SetActive(true);
    background->position(Vector3{e.position, 0.0f});
  }
  if (handle) handle->anchoredPosition = Vector2{0.0f};
  input_ = Vector2{0.0f};
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (held_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
  held_ = false;
  input_ = Vector2{0.0f};
  if (handle) handle->anchoredPosition = Vector2{0.0f};
  if (hideWhenReleased && background) background->gameObject()->SetActive(false);
}

// Without this, a joystick disabled while held would go on reporting its last push.
void Joystick::OnDisable() {
  held_ = false;
  input_ = Vector2{0.0f};
}

void Joystick::WriteState(Json& out) const {
  out["horizontal"] = Horizontal();
  out["vertical"] = Vertical();
}

}  // namespace platform
