#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// How far the content (a direct child of the view) may move along one axis: [lo, hi] for its
// anchored position. Worked out from the anchors, not from the last layout, so it stays right
// while a drag moves the content within a frame.
bool Range(const RectTransform& view, const RectTransform& content, int axis, float& lo, float& hi) {
  if (!view.layout().valid) return false;
  const Rect v = view.rect();
  const float size = (content.anchorMax[axis] - content.anchorMin[axis]) * v.size()[axis] + content.sizeDelta[axis];
  const float anchorRef = v.min()[axis] + v.size()[axis] * (content.anchorMin[axis] +
                          (content.anchorMax[axis] - content.anchorMin[axis]) * content.pivot[axis]);
  // Content's low edge = anchorRef + position - size * pivot; it may go from the view's low
  // edge (start in view) down to where its high edge meets the view's high edge.
  const float atStart = v.min()[axis] - anchorRef + size * content.pivot[axis];
  const float slack = std::max(0.0f, size - v.size()[axis]);
  hi = atStart;
  lo = atStart - slack;
  return true;
}
}  // namespace

float ScrollRect::horizontalNormalizedPosition() const {
  auto* view = GetComponent<RectTransform>();
  float lo, hi;
  if (!content || !view || !Range(*view, *content, 0, lo, hi) || hi - lo < 1e-3f) return 0.0f;
  return std::clamp((hi - content->anchoredPosition.x) / (hi - lo), 0.0f, 1.0f);
}

void ScrollRect::horizontalNormalizedPosition(float value) {
  auto* view = GetComponent<RectTransform>();
  float lo, hi;
  if (!content || !view || !Range(*view, *content, 0, lo, hi)) return;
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
  if (!content || !view) return;
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    float lo, hi;
    if (!Range(*view, *content, axis, lo, hi)) continue;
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
