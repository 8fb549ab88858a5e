#pragma once
// The physics world of one runtime: a Bullet world behind the Rigidbody and Collider
// components. It runs in the fixed step (after the components' FixedUpdate) and is rebuilt on
// every scene load, so a level always starts from a fresh simulation.
//
// One fixed step: push moved kinematic, static and trigger volumes and directly moved bodies ->
// simulate one step -> write dynamic bodies' poses back to their objects -> diff the touching
// trigger pairs against the previous step -> OnTriggerEnter / Stay / Exit.
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/core/Types.h"

namespace platform {

class Collider;
class Rigidbody;

class PhysicsWorld final : public RuntimeSystem {
 public:
  static constexpr int kSystemOrder = 100;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current runtime's world, added to it on first use; nullptr without a runtime.
  static PhysicsWorld* Get();

  void FixedStep(float fixedDelta) override;
  void SceneUnloading() override;
  void SceneLoaded() override;
  void Shutdown() override;

  // For tests and tools.
  int bodyCount() const;
  int colliderCount() const;
  // Trigger pairs touching after the last step.
  int contactCount() const;
  // Pairs of volumes whose bounds overlap (candidates for contact), after the last step.
  int candidatePairCount() const;
  // Number of times the underlying simulation was created (once, plus once per scene load).
  int generation() const;

 private:
  friend class Rigidbody;
  friend class Collider;
  struct Impl;
  std::unique_ptr<Impl> impl_;

  // ---- called by the components ----
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void SettingsChanged(Rigidbody* body);  // mass, kinematic, gravity, drag, constraints
  Vector3 Velocity(const Rigidbody* body, bool angular) const;
  void SetVelocity(Rigidbody* body, const Vector3& v, bool angular);
  void AddForce(Rigidbody* body, const Vector3& force, int mode);
  bool IsSleeping(const Rigidbody* body) const;
  void WakeUp(Rigidbody* body);
  void BodyPose(const Rigidbody* body, Vector3& position, Quaternion& rotation) const;

  void Add(Collider* collider);
  void Remove(Collider* collider);
  void ColliderChanged(Collider* collider, bool structural);
  Rigidbody* AttachedBody(const Collider* collider) const;
};

}  // namespace platform
