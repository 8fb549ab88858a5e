#pragma once
// The battle's panels on the HUD canvas: the fight bar (both islands' powers and an info line)
// under the top bar, and the win and lose panels over a dimmed screen, hidden until shown.
#include "platform/core/GameObject.h"

namespace game {
class FightPanel;
class ResultPanels;
}  // namespace game

namespace content::ui {

struct BattlePanels {
  game::FightPanel* fight = nullptr;
  game::ResultPanels* results = nullptr;
};

// Builds the panels under `canvas` and binds their buttons.
BattlePanels BuildBattlePanels(platform::Transform* canvas);

}  // namespace content::ui
