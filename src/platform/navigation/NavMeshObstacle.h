#pragma once
// An obstacle that carves its outline (widened by the agent radius) out of the navigation
// mesh while it is enabled, so agents plan their paths around it. Switching it off or
// destroying it gives the area back. A carving obstacle that moves further than
// `carvingMoveThreshold` is carved again at its new place.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class NavigationWorld;

enum class NavMeshObstacleShape { Box, Cylinder };

struct NavMeshObstacleDef {
  NavMeshObstacleShape shape = NavMeshObstacleShape::Cylinder;
  Vector3 center{0.0f};
  Vector3 size{1.0f};   // box: full edge lengths, in the object's local units
  float radius = 0.5f;  // cylinder, local units (scaled by the larger horizontal scale)
  float height = 2.0f;  // cylinder
  bool carving = true;  // off: the obstacle cuts nothing
  float carvingMoveThreshold = 0.1f;
  // On: the obstacle cuts nothing while its object moves and carves once the object has stood
  // still for `carvingTimeToStationary` seconds of game time, so props that ride a moving
  // object do not rebuild navigation tiles all the way.
  bool carveOnlyStationary = false;
  float carvingTimeToStationary = 0.5f;
};

class NavMeshObstacle final : public Component {
 public:
  NavMeshObstacle() = default;
  explicit NavMeshObstacle(const NavMeshObstacleDef& def) : def_(def) {}
  NavMeshObstacle(const NavMeshObstacle& other);  // the settings only

  NavMeshObstacleShape shape() const { return def_.shape; }
  void shape(NavMeshObstacleShape value);
  const Vector3& center() const { return def_.center; }
  void center(const Vector3& value);
  const Vector3& size() const { return def_.size; }
  void size(const Vector3& value);
  float radius() const { return def_.radius; }
  void radius(float value);
  float height() const { return def_.height; }
  void height(float value);
  bool carving() const { return def_.carving; }
  void carving(bool value);
  const NavMeshObstacleDef& def() const { return def_; }

  // Carved into the mesh right now.
  bool isCarving() const;

  void OnEnable() override;
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  friend class NavigationWorld;
  void Changed();
  NavMeshObstacleDef def_;
  NavigationWorld* world_ = nullptr;
  int handle_ = -1;
};

}  // namespace platform
