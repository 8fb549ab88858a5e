#pragma once
// Gives the island templates of the map layout their look: a grass disc under "Inner", a sand
// rim and underside under "Outer" (so the island's own scaling of those two nodes resizes the
// look), decorations, the floating log, the food and the coin chest.
#include "islands/IslandBase.h"
#include "platform/core/GameObject.h"

namespace content::look {

// Radius of an island's look at IslandScale 1 (animals stand within 3 x IslandScale).
inline constexpr float kIslandLookRadius = 3.2f;

void DecorateIslandTemplate(platform::GameObject* root, game::IslandBase::IslandType type);
// Installs DecorateIslandTemplate as the island templates' decorator.
void InstallIslandLooks();

}  // namespace content::look
