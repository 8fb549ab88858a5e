/*
 * Collects the points of trails and polylines and enters both kinds of component in the render
 * system's list while they are enabled. A trail gathers its own points through Sample, while a
 * line uses the positions its owner sets.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void TrailRenderer::Sample(double now) {
  // Expiry runs before the emitting check, so a trail that stopped emitting still fades away.
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  Vector3 pos = transform()->position();
  // Distance is measured from the last stored point, so slow movement adds up: with 0.1, steps of
  // 0.06 store every second one.
  if (points_.empty() || glm::distance(points_.back().position, pos) >= minVertexDistance) {
    points_.push_back({pos, now});
  }
}

void TrailRenderer::OnEnable() { RenderSystem::Get()->Add(this); }
void TrailRenderer::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
  points_.clear();
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3{0.0f};
  return positions[static_cast<size_t>(index)];
}
std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out;
  WorldPositions(out);
  return out;
}

// Do not pass this object's own positions as out: the clear would empty the source.
void LineRenderer::WorldPositions(std::vector<Vector3>& out) const {
  out.clear();
  if (useWorldSpace) {
    out.insert(out.end(), positions.begin(), positions.end());
    return;
  }
  for (const Vector3& p : positions) out.push_back(transform()->TransformPoint(p));
}

void LineRenderer::OnEnable() { RenderSystem::Get()->Add(this); }
void LineRenderer::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

}  // namespace platform
