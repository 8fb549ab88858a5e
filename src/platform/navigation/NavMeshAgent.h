#pragma once
// An agent walking its object over the navigation mesh (a crowd agent: it steers around other
// agents and carved obstacles).
//
// While the component is enabled and its object active, the agent drives the object's world X
// and Z after each frame's update; the height stays what the object has (physics, parents).
// Switched off, the object is left to physics and its parent. Switched on, the agent starts
// from the object's current position, with no path and not halted. If something else moves the
// object while the agent is on (a moving parent, say), the agent follows it there.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/navigation/NavMesh.h"

namespace platform {

class NavigationWorld;

struct NavMeshAgentDef {
  float speed = 3.5f;             // maximum, distance per second
  float angularSpeed = 120.0f;    // degrees per second the object turns toward its motion
  float acceleration = 8.0f;      // distance per second^2
  float stoppingDistance = 0.0f;  // stops this close to the destination
  float radius = 0.5f;            // scaled by the object's horizontal world scale
  float height = 2.0f;
  bool updateRotation = true;     // turn the object to face its motion
};

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent() = default;
  explicit NavMeshAgent(const NavMeshAgentDef& def) : def_(def) {}
  NavMeshAgent(const NavMeshAgent& other);  // the settings only

  float speed() const { return def_.speed; }
  void speed(float value);
  float angularSpeed() const { return def_.angularSpeed; }
  void angularSpeed(float value);
  float acceleration() const { return def_.acceleration; }
  void acceleration(float value);
  float stoppingDistance() const { return def_.stoppingDistance; }
  void stoppingDistance(float value);
  float radius() const { return def_.radius; }
  void radius(float value);
  float height() const { return def_.height; }
  void height(float value);
  bool updateRotation() const { return def_.updateRotation; }
  void updateRotation(bool value) { def_.updateRotation = value; }
  const NavMeshAgentDef& def() const { return def_; }

  // Plans a path to `target` (nearest walkable point). False when the agent is off or not on
  // the mesh; the destination is kept either way.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return destination_; }
  void destination(const Vector3& target) { SetDestination(target); }
  // Halted: the agent decelerates and stands, keeping its path; resumed: it walks on.
  bool isStopped() const { return stopped_; }
  void isStopped(bool value);
  // Drops the path; the agent decelerates and stands.
  void ResetPath();
  // Moves the agent (and its object) to `position` at once. False if that is off the mesh.
  bool Warp(const Vector3& position);

  bool isOnNavMesh() const;
  bool hasPath() const;
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  // Along the path; infinity while a path is pending or there is none.
  float remainingDistance() const;
  // Current velocity on the water plane (y = 0).
  Vector3 velocity() const;
  // Where the agent is: its X and Z, the object's height.
  Vector3 nextPosition() const;
  // Corner points from the agent's position to the end of its path.
  std::vector<Vector3> pathCorners() const;

  void OnEnable() override;
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  friend class NavigationWorld;
  NavMeshAgentDef def_;
  Vector3 destination_{0.0f};
  bool hasDestination_ = false;
  bool stopped_ = false;
  NavigationWorld* world_ = nullptr;
  int handle_ = -1;
};

}  // namespace platform
