#pragma once
#include "platform/physics/Collider.h"

namespace platform {

struct CapsuleColliderDef {
  Vector3 center{0.0f};
  float radius = 0.5f;  // [>= 0]
  float height = 2.0f;  // end to end, caps included [>= 0]; never less than 2 x radius
  int direction = 1;    // axis of the capsule in the object's space: 0 = X, 1 = Y, 2 = Z
  bool isTrigger = false;
  PhysicMaterial material{};
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : CapsuleCollider(CapsuleColliderDef{}) {}
  explicit CapsuleCollider(const CapsuleColliderDef& def)
      : Collider(Shape::Capsule, def.center, def.isTrigger, def.material),
        radius_(def.radius),
        height_(def.height),
        direction_(def.direction) {}
  CapsuleCollider(const CapsuleCollider& other) = default;

  float radius() const { return radius_; }
  void radius(float value);
  float height() const { return height_; }
  void height(float value);
  int direction() const { return direction_; }
  void direction(int axis);
  void WriteState(Json& out) const override;

 private:
  float radius_;
  float height_;
  int direction_;
};

}  // namespace platform
