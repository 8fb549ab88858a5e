#pragma once
// The ring of fence posts around an island; the main island scales it with its size.
#include "platform/core/Component.h"

namespace game {

class IslandFence : public platform::Component {};

}  // namespace game
