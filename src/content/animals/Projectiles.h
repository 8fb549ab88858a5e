#pragma once
// The looks of the projectiles: one small model per projectile kind, sized to read at play
// zoom, with the trigger volume a projectile hits with and its hit effect.
#include <string>

#include "platform/core/GameObject.h"

namespace content {

// Dresses the projectile template `root` (which carries the Bullet) for kind `bulletName`:
// a model, a kinematic body with a trigger sphere, and the hit effect. Effect templates
// should exist already; a missing one leaves the projectile without a hit effect.
void BuildProjectileLook(platform::GameObject* root, const std::string& bulletName);

}  // namespace content
