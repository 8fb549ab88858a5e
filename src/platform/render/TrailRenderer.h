#pragma once
// Ribbons: a trail left behind a moving object, and a polyline through given points. Both face
// the camera (or lie flat facing up with `flat`) and are drawn together in one batch.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class TrailRenderer : public Component {
 public:
  float time = 1.0f;  // seconds a point lives
  float startWidth = 0.5f, endWidth = 0.0f;
  Color startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool flat = true;  // lies on the horizontal plane (a wake on water)

  struct Point {
    Vector3 position;
    double born;
  };
  const std::vector<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }
  // Records the object's position and drops expired points (the render system calls it).
  void Sample(double now);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Point> points_;
  friend class RenderSystem;
  ListSlot renderSlot_;  // in the render system's list
};

class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor{1.0f}, endColor{1.0f};
  bool flat = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void positionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  // The points in world space.
  std::vector<Vector3> WorldPositions() const;
  // The same into `out` (cleared first), without allocating once it has room.
  void WorldPositions(std::vector<Vector3>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  ListSlot renderSlot_;  // in the render system's list
};

}  // namespace platform
