/*
 * Holds an element's anchors, pivot, position and size, and converts between its local units and
 * screen pixels through the cached layout_. Stretch and Place change only the authored fields, so
 * screen queries keep answering from the old layout until it is computed again. Setting position
 * by a screen point updates both.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
Vector2 Apply(const glm::mat3& m, const Vector2& p) {
  Vector3 r = m * Vector3(p, 1.0f);
  return {r.x, r.y};
}
}  // namespace

// Margins become an offset and a negative size delta: left 10 and right 30 give position -10 and
// size delta -40.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
}

// Uses the anchor as pivot too, so anchor (1, 1) with position zero puts the top-right corner on
// the parent's.
void RectTransform::Place(const Vector2& anchor, const Vector2& position, const Vector2& size) {
  Place(anchor, anchor, position, size);
}

void RectTransform::Place(const Vector2& anchor, const Vector2& pivotPoint, const Vector2& position,
                          const Vector2& size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

// The local origin is the pivot, so this is the pivot's place on screen.
Vector3 RectTransform::position() const {
  Vector2 p = Apply(layout_.toScreen, Vector2{0.0f});
  return {p.x, p.y, 0.0f};
}

void RectTransform::position(const Vector3& screenPoint) {
  // The pivot in the parent's local units, then relative to where the anchors put it.
  // The parent's own layout is the freshest (this element may not have been laid out yet).
  if (Transform* p = transform()->parent())
    if (auto* prt = p->gameObject()->GetComponent<RectTransform>(); prt && prt->layout_.valid) {
      layout_.parentToScreen = prt->layout_.toScreen;
      layout_.parentRect = prt->layout_.local;
    }
  Vector2 inParent = Apply(glm::inverse(layout_.parentToScreen), Vector2{screenPoint.x, screenPoint.y});
  const Rect& pr = layout_.parentRect;
  // Parent-space corners of the anchor area; the pivot picks the reference point within it. When
  // both anchors are equal the area is a single point and the pivot drops out.
  Vector2 amin = pr.min() + pr.size() * anchorMin, amax = pr.min() + pr.size() * anchorMax;
  anchoredPosition = inParent - (amin + (amax - amin) * pivot);
  // Keep the cached layout in step so readers in the same frame see the move.
  Vector2 delta = inParent - Apply(glm::inverse(layout_.parentToScreen), Vector2(position()));
  glm::mat3 t{1.0f};
  // glm matrices are indexed by column, so column 2 holds the translation.
  t[2][0] = delta.x;
  t[2][1] = delta.y;
  // Read right to left: local to pixels, pixels to parent units, the shift, then back to pixels.
  // Scale and rotation stay as they were.
  layout_.toScreen = layout_.parentToScreen * t * glm::inverse(layout_.parentToScreen) * layout_.toScreen;
}

// Upright box around the four transformed corners, so a rotated element reports more than its own
// area: a 100-pixel square turned 45 degrees gives about 141 by 141.
Rect RectTransform::screenRect() const {
  const Rect& r = layout_.local;
  Vector2 c[4] = {Apply(layout_.toScreen, r.min()), Apply(layout_.toScreen, {r.x + r.width, r.y}),
                  Apply(layout_.toScreen, r.max()), Apply(layout_.toScreen, {r.x, r.y + r.height})};
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::ScreenToLocal(const Vector2& p) const {
  return Apply(glm::inverse(layout_.toScreen), p);
}

bool RectTransform::ContainsScreenPoint(const Vector2& p) const {
  if (!layout_.valid) return false;
  // An element scaled to zero has no inverse for ScreenToLocal to use, and so contains no point.
  if (std::abs(glm::determinant(layout_.toScreen)) < 1e-12f) return false;
  return layout_.local.Contains(ScreenToLocal(p));
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

void RectTransform::WriteState(Json& out) const {
  Rect r = screenRect();
  out["screenRect"] = {r.x, r.y, r.width, r.height};
}

}  // namespace platform
