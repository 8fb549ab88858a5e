// Island decorations: generation on a piece, transfer onto the main island, spacing test.
#include "islands/IslandPiece.h"

namespace game {

void IslandPiece::GenEnvironment() {}
void IslandPiece::GetEnvironment(platform::Transform*, float) {}
platform::Coroutine IslandPiece::OnGetEnvironment(platform::Transform*, float) { co_return; }
bool IslandPiece::CheckEnvDistance(const platform::Vector3&, const std::vector<platform::Transform*>&,
                                   const platform::Transform*) {
  return true;
}

}  // namespace game
