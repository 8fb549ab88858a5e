/*
 * Box volume that adds only edge lengths to Collider; the physics world halves and scales them
 * when it builds the Bullet shape.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

struct BoxColliderDef {
  Vector3 center{0.0f};
  Vector3 size{1.0f};  // full edge lengths [>= 0]
  bool isTrigger = false;
  PhysicMaterial material{};
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : BoxCollider(BoxColliderDef{}) {}
  explicit BoxCollider(const BoxColliderDef& def)
      : Collider(Shape::Box, def.center, def.isTrigger, def.material), size_(def.size) {}
  BoxCollider(const BoxCollider& other) = default;

  const Vector3& size() const { return size_; }
  // Negative components become 0, and a real change has the volume rebuilt.
  void size(const Vector3& value);
  void WriteState(Json& out) const override;

 private:
  Vector3 size_;
};

}  // namespace platform
