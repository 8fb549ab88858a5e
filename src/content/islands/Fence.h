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
// The layer of the posts and their fall-off edges; it meets only the animals' layer.
inline constexpr int kFenceLayer = 11;

// Builds (or rebuilds) the post template in the template store.
void BuildFenceTemplate();
// Gives `root` its fence node, wired to `island` and kept on the island.
game::IslandFence* AddIslandFence(platform::GameObject* root, game::IslandBase* island);

}  // namespace content
