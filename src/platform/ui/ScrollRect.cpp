#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// How far the content may move along one axis: [lo, hi] for its anchored position.
void Range(const RectTransform& view, const RectTransform& content, int axis, float& lo, float& hi) {
  const float viewSize = view.rect().size()[axis];
  const float contentSize = content.rect().size()[axis];
  const float slack = std::max(0.0f, contentSize - viewSize);
  // The content's anchored position that puts its low edge on the view's low edge.
  const float base = content.anchoredPosition[axis] + (view.rect().min()[axis] - (content.rect().min()[axis] +
                     (content.layout().toScreen[2][axis] - view.layout().toScreen[2][axis]) /
                         std::max(view.layout().toScreen[axis][axis], 1e-6f)));
  lo = base - slack;
  hi = base;
}
}  // namespace

float ScrollRect::horizontalNormalizedPosition() const {
  auto* view = GetComponent<RectTransform>();
  if (!content || !view || !view->layout().valid || !content->layout().valid) return 0.0f;
  float lo, hi;
  Range(*view, *content, 0, lo, hi);
  if (hi - lo < 1e-3f) return 0.0f;
  return std::clamp((hi - content->anchoredPosition.x) / (hi - lo), 0.0f, 1.0f);
}

void ScrollRect::horizontalNormalizedPosition(float value) {
  auto* view = GetComponent<RectTransform>();
  if (!content || !view || !view->layout().valid || !content->layout().valid) return;
  float lo, hi;
  Range(*view, *content, 0, lo, hi);
  content->anchoredPosition.x = hi - (hi - lo) * std::clamp(value, 0.0f, 1.0f);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity = Vector2{0.0f};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  auto* view = GetComponent<RectTransform>();
  if (!content || !view) return;
  const float scale = std::max(view->layout().toScreen[0][0], 1e-6f);
  Vector2 d = e.delta / scale;
  if (!horizontal) d.x = 0.0f;
  if (!vertical) d.y = 0.0f;
  content->anchoredPosition += d;
  const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
  velocity = glm::mix(velocity, d / dt, 0.5f);
  Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::Clamp() {
  auto* view = GetComponent<RectTransform>();
  if (!content || !view || !view->layout().valid || !content->layout().valid) return;
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    float lo, hi;
    Range(*view, *content, axis, lo, hi);
    float& p = content->anchoredPosition[axis];
    if (p < lo) { p = lo; velocity[axis] = 0.0f; }
    if (p > hi) { p = hi; velocity[axis] = 0.0f; }
  }
}

void ScrollRect::LateUpdate() {
  if (dragging_ || !content) return;
  if (!inertia) {
    velocity = Vector2{0.0f};
    return;
  }
  const float dt = Time::unscaledDeltaTime();
  if (glm::length(velocity) < 1.0f) return;
  content->anchoredPosition += velocity * dt;
  velocity *= std::pow(decelerationRate, dt);
  Clamp();
}

}  // namespace platform
