#pragma once
// The effect templates the game scene's FXManager copies: short particle bursts, each done well
// inside the 2 s an effect copy lives. Sizes are for the play zoom, where an animal stands
// kAnimalModelScale units tall.
#include "animals/FXManager.h"

namespace content {

// Builds (or rebuilds) the eleven effect templates, named "FX_" + the FXData field.
void BuildEffectTemplates();
// The templates BuildEffectTemplates made, one per FXData field.
game::FXManager::FXData EffectTemplates();

}  // namespace content
