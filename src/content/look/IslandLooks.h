#pragma once
// Gives the island templates of the map layout their look: a grass disc under "Inner", a sand
// rim and underside under "Outer" (so the island's own scaling of those two nodes resizes the
// look), decorations, the floating log, the food and the coin chest.
#include "islands/IslandBase.h"
#include "platform/core/GameObject.h"

namespace content::look {

// Radius of an island's look at IslandScale 1. Animals are placed up to 4.5 x IslandScale from the
// centre and roam within 3 x; a fence ring of scale 1 stands 6 units out, on the rim.
inline constexpr float kIslandLookRadius = 5.0f;

void DecorateIslandTemplate(platform::GameObject* root, game::IslandBase::IslandType type);
// Installs DecorateIslandTemplate as the island templates' decorator.
void InstallIslandLooks();

}  // namespace content::look
