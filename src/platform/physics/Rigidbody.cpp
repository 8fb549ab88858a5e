/*
 * Passes a body's settings, velocities and forces to the physics world while world_ is set, and
 * stands in for it otherwise. Setters store the value first and then call SettingsChanged, so the
 * world can read the new settings from the body. Without a world, velocity comes from the local
 * fields and pose from the object's transform. OnEnable asks the current world to add the body and
 * OnDisable asks the one that holds it to remove it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Json.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
Json ToJson(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

// world_ and handle_ keep their defaults, so a copy does not share the original's place in the
// simulation.
Rigidbody::Rigidbody(const Rigidbody& other) : Component(other), def_(other.def_) {}

void Rigidbody::mass(float value) {
  // A mass of 0 or less is stored as 0.0001, which keeps the impulse division in AddForce away
  // from zero for masses set here.
  def_.mass = std::max(value, 1e-4f);
  if (world_) world_->SettingsChanged(this);
}

void Rigidbody::drag(float value) {
  def_.drag = std::max(value, 0.0f);
  if (world_) world_->SettingsChanged(this);
}

void Rigidbody::angularDrag(float value) {
  def_.angularDrag = std::max(value, 0.0f);
  if (world_) world_->SettingsChanged(this);
}

void Rigidbody::useGravity(bool value) {
  if (def_.useGravity == value) return;
  def_.useGravity = value;
  if (world_) world_->SettingsChanged(this);
}

void Rigidbody::isKinematic(bool value) {
  if (def_.isKinematic == value) return;
  def_.isKinematic = value;
  if (world_) world_->SettingsChanged(this);
}

void Rigidbody::constraints(RigidbodyConstraints value) {
  if (def_.constraints == value) return;
  def_.constraints = value;
  if (world_) world_->SettingsChanged(this);
}

Vector3 Rigidbody::velocity() const { return world_ ? world_->Velocity(this, false) : velocity_; }

void Rigidbody::velocity(const Vector3& v) {
  if (world_) {
    world_->SetVelocity(this, v, false);
  } else if (!def_.isKinematic) {
    velocity_ = v;
  }
}

Vector3 Rigidbody::angularVelocity() const { return world_ ? world_->Velocity(this, true) : angularVelocity_; }

void Rigidbody::angularVelocity(const Vector3& w) {
  if (world_) {
    world_->SetVelocity(this, w, true);
  } else if (!def_.isKinematic) {
    angularVelocity_ = w;
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (world_) {
    world_->AddForce(this, force, static_cast<int>(mode));
  } else if (!def_.isKinematic && (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)) {
    // Only the instant modes can act without a physics step: an impulse of 10 on a mass of 2 adds
    // 5, a velocity change of 10 adds 10.
    velocity_ += mode == ForceMode::Impulse ? force / def_.mass : force;
  }
}

bool Rigidbody::IsSleeping() const { return world_ && world_->IsSleeping(this); }

void Rigidbody::WakeUp() {
  if (world_) world_->WakeUp(this);
}

Vector3 Rigidbody::position() const {
  if (!world_) return transform()->position();
  Vector3 p;
  Quaternion q;
  world_->BodyPose(this, p, q);
  return p;
}

Quaternion Rigidbody::rotation() const {
  if (!world_) return transform()->rotation();
  Vector3 p;
  Quaternion q;
  world_->BodyPose(this, p, q);
  return q;
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}

void Rigidbody::WriteState(Json& out) const {
  out["mass"] = def_.mass;
  out["isKinematic"] = def_.isKinematic;
  out["useGravity"] = def_.useGravity;
  out["drag"] = def_.drag;
  out["constraints"] = static_cast<uint32_t>(def_.constraints);
  // Goes through velocity() because the field is only current outside a world.
  out["velocity"] = ToJson(velocity());
}

}  // namespace platform
