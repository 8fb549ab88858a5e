/*
 * Holds an agent's settings, destination and halt flag, and passes the actual walking to a
 * NavigationWorld. Setters store the value first and then notify the world, whose calls receive
 * just the agent and not the changed value. While world_ is null, setters still store, and queries
 * fall back to fixed answers or to the object's transform. Enabling asks the current world to add
 * the agent, and disabling asks world_ to remove it.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <limits>

#include "platform/core/Json.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

namespace {
Json ToJson(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

// The copy starts with no world, handle, destination or halt, so it never shares the source's
// registration.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other) : Component(other), def_(other.def_) {}

void NavMeshAgent::speed(float value) {
  // Negative input becomes 0: speed(-2) stores 0.
  def_.speed = std::max(value, 0.0f);
  if (world_) world_->ParamsChanged(this);
}

void NavMeshAgent::angularSpeed(float value) { def_.angularSpeed = std::max(value, 0.0f); }

void NavMeshAgent::acceleration(float value) {
  def_.acceleration = std::max(value, 0.0f);
  if (world_) world_->ParamsChanged(this);
}

void NavMeshAgent::stoppingDistance(float value) { def_.stoppingDistance = std::max(value, 0.0f); }

void NavMeshAgent::radius(float value) {
  def_.radius = std::max(value, 0.0f);
  if (world_) world_->ParamsChanged(this);
}

void NavMeshAgent::height(float value) {
  def_.height = std::max(value, 0.0f);
  if (world_) world_->ParamsChanged(this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  destination_ = target;
  hasDestination_ = true;
  // A halted agent plans nothing here: the target is kept, and the result says just whether the
  // agent is on the mesh.
  if (!world_ || stopped_) return world_ != nullptr && world_->OnMesh(this);
  return world_->RequestMove(this);
}

void NavMeshAgent::isStopped(bool value) {
  if (stopped_ == value) return;
  stopped_ = value;
  if (world_) world_->Halt(this, value);
}

// Leaves stopped_ alone, so if it was false, the next SetDestination requests a move at once.
void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (world_) world_->Halt(this, true);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!world_) {
    // Without a world the object still moves, though the result is false.
    transform()->position(position);
    return false;
  }
  return world_->Warp(this, position);
}

bool NavMeshAgent::isOnNavMesh() const { return world_ && world_->OnMesh(this); }

bool NavMeshAgent::hasPath() const { return world_ && world_->HasPath(this); }

bool NavMeshAgent::pathPending() const { return world_ && world_->PathPending(this); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  if (!world_ || !world_->HasPath(this)) return NavMeshPathStatus::PathInvalid;
  return world_->Partial(this) ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
  // Infinity keeps an arrival test such as remaining <= stoppingDistance from passing for an agent
  // without a world.
  return world_ ? world_->Remaining(this) : std::numeric_limits<float>::infinity();
}

Vector3 NavMeshAgent::velocity() const { return world_ ? world_->Velocity(this) : Vector3(0.0f); }

Vector3 NavMeshAgent::nextPosition() const { return world_ ? world_->Position(this) : transform()->position(); }

std::vector<Vector3> NavMeshAgent::pathCorners() const {
  std::vector<Vector3> out;
  if (world_) world_->Corners(this, out);
  return out;
}

void NavMeshAgent::OnEnable() {
  stopped_ = false;
  hasDestination_ = false;
  if (NavigationWorld* w = NavigationWorld::Get()) w->Add(this);
}

void NavMeshAgent::OnDisable() {
  if (world_) world_->Remove(this);
}

void NavMeshAgent::WriteState(Json& out) const {
  out["speed"] = def_.speed;
  out["isStopped"] = stopped_;
  out["hasDestination"] = hasDestination_;
  // Written even when hasDestination is false, when it may be an old target.
  out["destination"] = ToJson(destination_);
  out["velocity"] = ToJson(velocity());
  out["isOnNavMesh"] = isOnNavMesh();
}

}  // namespace platform
