#include "content/islands/Wander.h"

#include "islands/IslandPiece.h"
#include "islands/IslandWander.h"

namespace content {

void AddIslandWander(platform::GameObject*, game::IslandPiece*) {}

}  // namespace content
