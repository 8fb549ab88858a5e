#pragma once
// A rigid body: gives its object mass, velocity and gravity, and gathers the solid colliders on
// its object and below it (down to the next rigid body) into one simulated body.
//
// The body's origin is its object's position and is the centre of mass. A dynamic body writes
// its pose back to its object after every physics step; setting the object's position or
// rotation directly moves the body there (it keeps its velocity and keeps colliding). A
// kinematic body is moved only by its object and pushes dynamic bodies it runs into.
// A dynamic body below a kinematic one that moves rides along with it once (at its speed).
// Property changes take effect at once, so a body released from kinematic can be given an
// impulse in the same call.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class PhysicsWorld;

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

enum class ForceMode {
  Force,           // mass x distance / s^2, spread over the next physics step
  Acceleration,    // distance / s^2, ignores mass, over the next physics step
  Impulse,         // mass x distance / s, at once
  VelocityChange,  // distance / s, ignores mass, at once
};

struct RigidbodyDef {
  float mass = 1.0f;          // kg [> 0]
  float drag = 0.0f;          // linear drag coefficient [>= 0], 1/s
  float angularDrag = 0.05f;  // [>= 0], 1/s
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
};

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  explicit Rigidbody(const RigidbodyDef& def) : def_(def) {}
  Rigidbody(const Rigidbody& other);  // the settings; velocity starts at zero

  float mass() const { return def_.mass; }
  void mass(float value);
  float drag() const { return def_.drag; }
  void drag(float value);
  float angularDrag() const { return def_.angularDrag; }
  void angularDrag(float value);
  bool useGravity() const { return def_.useGravity; }
  void useGravity(bool value);
  bool isKinematic() const { return def_.isKinematic; }
  void isKinematic(bool value);
  RigidbodyConstraints constraints() const { return def_.constraints; }
  void constraints(RigidbodyConstraints value);
  const RigidbodyDef& def() const { return def_; }

  // World space, distance per second. Writing it on a kinematic body does nothing.
  Vector3 velocity() const;
  void velocity(const Vector3& v);
  // World space, radians per second.
  Vector3 angularVelocity() const;
  void angularVelocity(const Vector3& w);

  // No effect on a kinematic body.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();
  // The body's pose as the simulation has it (equal to the object's after each step).
  Vector3 position() const;
  Quaternion rotation() const;

  void OnEnable() override;
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  friend class PhysicsWorld;
  RigidbodyDef def_;
  Vector3 velocity_{0.0f};         // kept while the body is not in a world
  Vector3 angularVelocity_{0.0f};
  PhysicsWorld* world_ = nullptr;
  int handle_ = -1;
};

}  // namespace platform
