/*
 * Keeps an obstacle's settings and tells the navigation world when they change. Setters only mark
 * the obstacle's slot dirty; the world recarves it at its next sync. Enabling registers the
 * obstacle and disabling removes it along with its carve.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include <algorithm>

#include "platform/core/Json.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

namespace {
Json ToJson(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

// World and handle keep their defaults, so a copy never shares the original's slot.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other) : Component(other), def_(other.def_) {}

void NavMeshObstacle::Changed() {
  // Unregistered obstacles need no notice: a new slot starts out dirty.
  if (world_) world_->ObstacleChanged(this);
}

void NavMeshObstacle::shape(NavMeshObstacleShape value) {
  def_.shape = value;
  Changed();
}

void NavMeshObstacle::center(const Vector3& value) {
  def_.center = value;
  Changed();
}

void NavMeshObstacle::size(const Vector3& value) {
  def_.size = glm::max(value, Vector3(0.0f));
  Changed();
}

void NavMeshObstacle::radius(float value) {
  def_.radius = std::max(value, 0.0f);
  Changed();
}

void NavMeshObstacle::height(float value) {
  def_.height = std::max(value, 0.0f);
  Changed();
}

void NavMeshObstacle::carving(bool value) {
  // Marking an unchanged setting dirty would cut the same hole again.
  if (def_.carving == value) return;
  def_.carving = value;
  Changed();
}

bool NavMeshObstacle::isCarving() const { return world_ && world_->Carving(this); }

void NavMeshObstacle::OnEnable() {
  // Without a runtime or a mesh the obstacle stays unregistered, and OnDisable then does nothing.
  if (NavigationWorld* w = NavigationWorld::Get()) w->Add(this);
}

void NavMeshObstacle::OnDisable() {
  if (world_) world_->Remove(this);
}

void NavMeshObstacle::WriteState(Json& out) const {
  out["shape"] = def_.shape == NavMeshObstacleShape::Box ? "Box" : "Cylinder";
  out["carving"] = def_.carving;
  out["carveOnlyStationary"] = def_.carveOnlyStationary;
  out["center"] = ToJson(def_.center);
  out["size"] = ToJson(def_.size);
}

}  // namespace platform
