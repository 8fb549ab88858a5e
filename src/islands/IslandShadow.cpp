#include "islands/IslandShadow.h"

namespace game {

void IslandShadow::Start() {}

}  // namespace game
