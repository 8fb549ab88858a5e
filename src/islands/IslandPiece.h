#pragma once
// Every island other than the main island: neutral pieces, floating logs, food islands, coin
// chests and enemy islands: what the map layout sets and reads.
#include "islands/IslandBase.h"
#include "platform/core/GameObject.h"

namespace platform {
class SphereCollider;
class TrailRenderer;
}  // namespace platform

namespace game {

class IslandPiece : public IslandBase {
 public:
  platform::Ref<platform::Transform> inner;        // ground disc
  platform::Ref<platform::Transform> outer;        // rim
  platform::Ref<platform::Transform> spawnParent;  // where the island's animals stand
  bool isMerged = false;
  bool isBossIsland = false;
  platform::Ref<platform::GameObject> bossFX;             // optional
  platform::Ref<platform::TrailRenderer> island_trail;    // optional wake
  platform::Ref<platform::SphereCollider> _sphereCollider;  // optional trigger sphere, sized at start
  int goldAmount = 0;

  // Fits the visuals to IslandScale; a piece sized on its own node hands that size to
  // IslandScale first.
  void UpdateIslandBorder();

  // Sizes the visuals, trigger and wake, wires enemy animals, and works out the gold value.
  void Start() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
