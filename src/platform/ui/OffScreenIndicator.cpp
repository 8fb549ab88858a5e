/*
 * Projects a world target to screen pixels and places the indicator there, or on an inset border
 * when the target is out of view. UpdateIndicator runs from LateUpdate and needs a target, a
 * camera and its own RectTransform; lacking one, it leaves position and onScreen_ as they were.
 */
#include "platform/ui/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* OffScreenIndicator::rectTransform() const { return GetComponent<RectTransform>(); }

void OffScreenIndicator::Initialise(GameObject* newTarget, Camera* camera, RectTransform* canvas) {
  target = newTarget;
  mainCamera = camera;
  canvasRect = canvas;
}

void OffScreenIndicator::UpdateIndicator() {
  RectTransform* rt = rectTransform();
  if (!target || !mainCamera || !rt) return;
  Vector3 p = mainCamera->WorldToScreenPoint(target->transform()->position());
  const float w = static_cast<float>(mainCamera->pixelWidth()), h = static_cast<float>(mainCamera->pixelHeight());
  // Pixels per canvas unit, since the inset is given in canvas units and the projection is in
  // pixels.
  const float scale = canvasRect && canvasRect->layout().valid ? canvasRect->layout().toScreen[0][0] : 1.0f;
  const float inset = OutOfSightOffset * scale;
  onScreen_ = p.z >= 0.0f && p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h;
  float angle = 0.0f;
  if (!onScreen_) {
    Vector2 c{w * 0.5f, h * 0.5f};
    // Behind a perspective camera the projection comes out flipped about the centre; an
    // orthographic picture keeps its directions.
    if (p.z < 0.0f && !mainCamera->orthographic) p = Vector3{2.0f * c - Vector2(p), p.z};
    Vector2 q = Vector2(p) - c;
    float fx = std::abs(q.x) > 1e-6f ? (c.x - inset) / std::abs(q.x) : 1e9f;
    float fy = std::abs(q.y) > 1e-6f ? (c.y - inset) / std::abs(q.y) : 1e9f;
    // The smaller factor stops at the border met first. On a 1000x600 screen with inset 50, a
    // target at (1500, 300) gives q = (1000, 0) and factor 0.45, so the indicator stands at (950,
    // 300) and the angle is -90 degrees.
    q *= std::min(fx, fy);
    angle = std::atan2(-q.x, q.y);  // from screen up, counter-clockwise
    p = Vector3{c + q, 0.0f};
  }
  if (TargetIndicatorImage) TargetIndicatorImage->enabled(onScreen_);
  if (OffScreenTargetIndicator) {
    OffScreenTargetIndicator->gameObject()->SetActive(!onScreen_);
    OffScreenTargetIndicator->transform()->localRotation(glm::angleAxis(angle, Vector3{0.0f, 0.0f, 1.0f}));
  }
  rt->position(Vector3{p.x, p.y, 0.0f});
}

}  // namespace platform
