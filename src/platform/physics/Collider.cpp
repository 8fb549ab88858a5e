/*
 * Setters store a changed value and, if the collider is registered, mark its world entry dirty;
 * Bullet sees the change when the next step syncs the entry. OnEnable registers the collider with
 * the world, which fills in world_ and handle_, and OnDisable takes it out. Until then setters
 * only store, and the first build reads what they left.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {
Json ToJson(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

// world_ and handle_ keep their defaults, so a copy starts unregistered and does not share the
// original's slot.
Collider::Collider(const Collider& other)
    : Component(other),
      shape_(other.shape_),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      material_(other.material_) {}

Collider::~Collider() = default;

void Collider::isTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  if (world_) world_->ColliderChanged(this, true);
}

void Collider::center(const Vector3& value) {
  if (center_ == value) return;
  center_ = value;
  ShapeChanged();
}

void Collider::material(const PhysicMaterial& value) {
  if (material_ == value) return;
  material_ = value;
  if (world_) world_->ColliderChanged(this, true);
}

// While the entry is dirty the world searches the parents anew, so a collider enabled since the
// last step already finds its body.
Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->AttachedBody(this) : nullptr; }

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(this, false);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(this);
}

void Collider::OnDisable() {
  // Remove clears world_, so a second call does nothing.
  if (world_) world_->Remove(this);
}

void Collider::WriteState(Json& out) const {
  out["isTrigger"] = isTrigger_;
  out["center"] = ToJson(center_);
}

void BoxCollider::size(const Vector3& value) {
  // Clamped before the comparison: (-1, 2, 3) set on (0, 2, 3) causes no rebuild.
  const Vector3 v = glm::max(value, Vector3(0.0f));
  if (size_ == v) return;
  size_ = v;
  ShapeChanged();
}

void BoxCollider::WriteState(Json& out) const {
  Collider::WriteState(out);
  out["size"] = ToJson(size_);
}

void SphereCollider::radius(float value) {
  value = std::max(value, 0.0f);
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

void SphereCollider::WriteState(Json& out) const {
  Collider::WriteState(out);
  out["radius"] = radius_;
}

void CapsuleCollider::radius(float value) {
  value = std::max(value, 0.0f);
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::height(float value) {
  // A height below twice the radius is stored as given; the world corrects it. At unit scale,
  // radius 0.5 and height 0.6 give a half height of max(0.3, 0.5) = 0.5, a ball.
  value = std::max(value, 0.0f);
  if (height_ == value) return;
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::direction(int axis) {
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::WriteState(Json& out) const {
  Collider::WriteState(out);
  out["radius"] = radius_;
  out["height"] = height_;
  out["direction"] = direction_;
}

}  // namespace platform
