#pragma once
// The wandering of enemy islands, as the enemy island template carries it, and the ring at the
// map's edge that turns them back.
#include "platform/core/GameObject.h"

namespace game {
class IslandPiece;
}

namespace content {

void AddIslandWander(platform::GameObject* root, game::IslandPiece* piece);

// A ring of "IslandArea" volumes just outside `radius` around the map centre: a wandering island
// that touches it turns about, so none drifts off the map. Animals do not meet it.
platform::GameObject* BuildIslandEdge(float radius);

}  // namespace content
