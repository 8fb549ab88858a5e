#pragma once
// The wandering of enemy islands, as the enemy island template carries it.
#include "platform/core/GameObject.h"

namespace game {
class IslandPiece;
}

namespace content {

void AddIslandWander(platform::GameObject* root, game::IslandPiece* piece);

}  // namespace content
