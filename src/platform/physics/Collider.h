#pragma once
// Collision volumes. A collider belongs to the nearest rigid body on its object or above it; a
// collider with no rigid body above it is static and follows its object when it moves.
//
// A trigger collider pushes nothing; it reports contacts instead. A contact is reported when
// two volumes truly overlap, at least one of them is a trigger and at least one of them belongs
// to a rigid body: OnTriggerEnter on the first physics step they touch, OnTriggerStay on every
// later step, OnTriggerExit on the step they part, or at once when either collider is switched
// off, its object deactivated or destroyed. Each call goes to every enabled component of the
// collider's object and of its rigid body's object, with the other collider as argument.
// Colliders of one rigid body never touch each other.
//
// Sizes are in the object's local units: the object's world scale applies.
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/physics/PhysicMaterial.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };

  Collider(const Collider& other);  // the settings only
  ~Collider() override;

  Shape shape() const { return shape_; }
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value);
  const Vector3& center() const { return center_; }
  void center(const Vector3& value);
  const PhysicMaterial& material() const { return material_; }
  void material(const PhysicMaterial& value);
  // The rigid body this collider belongs to, or nullptr (static, or not in a world).
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void WriteState(Json& out) const override;

 protected:
  Collider(Shape shape, const Vector3& center, bool isTrigger, const PhysicMaterial& material)
      : shape_(shape), isTrigger_(isTrigger), center_(center), material_(material) {}
  // The size changed: the world rebuilds the volume before the next physics step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  Shape shape_;
  bool isTrigger_;
  Vector3 center_;
  PhysicMaterial material_;
  PhysicsWorld* world_ = nullptr;
  int handle_ = -1;
};

}  // namespace platform
