#pragma once
// The player's main island as a template: the island controller and its mover on a floating
// body, the pick-up sphere, ground, rim and fence that grow with the island, the groups its
// animals and decorations go under, the camera's centre point, the island-area trigger and the
// wake. The scene sets the camera, follow camera and joystick references on its copy.
#include "platform/core/GameObject.h"

namespace content {

inline constexpr const char* kMainIslandTemplate = "MainIsland";

// Builds (or rebuilds) the "MainIsland" template in the template store and returns its root.
platform::GameObject* BuildMainIslandTemplate();

}  // namespace content
