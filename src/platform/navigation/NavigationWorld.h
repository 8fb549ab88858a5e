#pragma once
// Navigation of one runtime: the crowd of agents and the carving obstacles on the shared
// navigation mesh. Runs after the frame's update: applies carving changes, follows objects that
// were moved from outside, advances the crowd by the frame time, writes the agents' objects.
// A scene load removes the scene's agents and obstacles with their objects; the mesh stays.
#include <memory>

#include "platform/core/Runtime.h"

namespace platform {

class NavMeshAgent;
class NavMeshObstacle;

class NavigationWorld final : public RuntimeSystem {
 public:
  static constexpr int kSystemOrder = 200;

  NavigationWorld();
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // The current runtime's navigation, added to it on first use; nullptr without a runtime or
  // when the mesh cannot be built.
  static NavigationWorld* Get();

  void AfterUpdate() override;
  void Shutdown() override;

  int agentCount() const;
  int obstacleCount() const;  // carving right now
  // Applies every pending carve (normally done at the start of AfterUpdate).
  void FlushCarving();

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  struct Impl;
  std::unique_ptr<Impl> impl_;

  void Add(NavMeshAgent* agent);
  void Remove(NavMeshAgent* agent);
  void ParamsChanged(NavMeshAgent* agent);
  bool RequestMove(NavMeshAgent* agent);
  void Halt(NavMeshAgent* agent, bool halted);
  bool Warp(NavMeshAgent* agent, const Vector3& position);
  bool OnMesh(const NavMeshAgent* agent) const;
  bool HasPath(const NavMeshAgent* agent) const;
  bool PathPending(const NavMeshAgent* agent) const;
  bool Partial(const NavMeshAgent* agent) const;
  float Remaining(const NavMeshAgent* agent) const;
  Vector3 Velocity(const NavMeshAgent* agent) const;
  Vector3 Position(const NavMeshAgent* agent) const;
  void Corners(const NavMeshAgent* agent, std::vector<Vector3>& out) const;

  void Add(NavMeshObstacle* obstacle);
  void Remove(NavMeshObstacle* obstacle);
  void ObstacleChanged(NavMeshObstacle* obstacle);
  bool Carving(const NavMeshObstacle* obstacle) const;
};

}  // namespace platform
