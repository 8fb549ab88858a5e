#pragma once
// Every island other than the main island: neutral pieces, floating logs, food islands, coin
// chests and enemy islands: what the map layout sets and reads.
#include "islands/IslandBase.h"
#include "platform/core/GameObject.h"

namespace game {

class IslandPiece : public IslandBase {
 public:
  platform::Ref<platform::Transform> inner;        // ground disc
  platform::Ref<platform::Transform> outer;        // rim
  platform::Ref<platform::Transform> spawnParent;  // where the island's animals stand
  bool isMerged = false;
  bool isBossIsland = false;
  int goldAmount = 0;

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
