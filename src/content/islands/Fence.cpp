#include "content/islands/Fence.h"

#include "islands/IslandFence.h"

namespace content {

void BuildFenceTemplate() {}
game::IslandFence* AddIslandFence(platform::GameObject*, game::IslandBase*) { return nullptr; }

}  // namespace content
