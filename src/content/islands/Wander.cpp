#include "content/islands/Wander.h"

#include "islands/IslandPiece.h"
#include "islands/IslandWander.h"

namespace content {

namespace {
// Units per frame: 1.8 units a second at 60 fps, slow enough that an island crosses an orbit
// gap in tens of seconds and a turn away from a neighbour clears it before the next contact.
constexpr float kDriftPerFrame = 0.03f;
}  // namespace

void AddIslandWander(platform::GameObject* root, game::IslandPiece* piece) {
  auto* wander = root->AddComponent<game::IslandWander>();
  wander->controller = root->transform();
  wander->speed = kDriftPerFrame;
  if (piece) piece->islandWander = wander;
}

}  // namespace content
