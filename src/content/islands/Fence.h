#pragma once
// Fences for every island: the post template "Fence" (a post with a trigger box and, as its
// first child, the fall-off edge tagged "FallOff") and the fence node each island carries.
#include "platform/core/GameObject.h"

namespace game {
class IslandBase;
class IslandFence;
}  // namespace game

namespace content {

inline constexpr const char* kFencePostTemplate = "Fence";
// The posts' layer meets no other: nothing in the game asks a post for contacts, and an island
// carries dozens of them. The fall-off edges' layer meets only the animals', whose sensors they
// wait for.
inline constexpr int kFencePostLayer = 11;
inline constexpr int kFenceEdgeLayer = 12;

// Builds (or rebuilds) the post template in the template store.
void BuildFenceTemplate();
// Gives `root` its fence node, wired to `island` and kept on the island.
game::IslandFence* AddIslandFence(platform::GameObject* root, game::IslandBase* island);

}  // namespace content
