/*
 * Adds a radius to the common Collider, whose constructor takes the sphere's shape tag, centre,
 * trigger flag and material.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

struct SphereColliderDef {
  Vector3 center{0.0f};
  float radius = 0.5f;  // [>= 0]; scaled by the largest axis of the object's world scale
  bool isTrigger = false;
  PhysicMaterial material{};
};

class SphereCollider final : public Collider {
 public:
  // Delegates to the constructor below, so the default values are defined only in
  // SphereColliderDef.
  SphereCollider() : SphereCollider(SphereColliderDef{}) {}
  explicit SphereCollider(const SphereColliderDef& def)
      : Collider(Shape::Sphere, def.center, def.isTrigger, def.material), radius_(def.radius) {}
  SphereCollider(const SphereCollider& other) = default;

  float radius() const { return radius_; }
  void radius(float value);
  void WriteState(Json& out) const override;

 private:
  float radius_;
};

}  // namespace platform
