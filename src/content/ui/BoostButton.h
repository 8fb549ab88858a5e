#pragma once
// The battle booster on the HUD: a round tap button at the bottom with a gauge bar over it that
// fills as the player taps. Hidden outside battles.
#include "platform/core/GameObject.h"

namespace game {
class BattleBoost;
}

namespace content::ui {

// Builds the booster (object "BattleBooster", inactive) with its button "_boostButton" under
// `canvas`.
game::BattleBoost* BuildBoostButton(platform::Transform* canvas);

}  // namespace content::ui
