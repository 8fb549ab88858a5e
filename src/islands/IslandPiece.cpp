#include "islands/IslandPiece.h"

#include "platform/core/Json.h"

namespace game {

void IslandPiece::WriteState(platform::Json& out) const {
  out["type"] = IslandTypeName(type);
  out["IslandScale"] = IslandScale;
  out["isBossIsland"] = isBossIsland;
  out["isMerged"] = isMerged;
}

}  // namespace game
