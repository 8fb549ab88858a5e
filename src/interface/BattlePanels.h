#pragma once
// The battle's panels. The fight panel shows both islands' powers while they fight, with an
// info line under it; the result panels are the win panel (continue) and the lose panel
// (revive, retry). Only one result panel is up at a time. Content builds them; the level
// screens show and hide them.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class IslandBase;

class FightPanel : public platform::Component {
 public:
  static platform::Ref<FightPanel> Instance;  // the first one created keeps the slot

  platform::Ref<platform::GameObject> ui_controller;    // the powers bar
  platform::Ref<platform::GameObject> info_controller;  // the info line
  platform::Ref<platform::Text> playerPowerText, enemyPowerText;
  platform::Ref<IslandBase> playerIsland, enemyIsland;

  void ShowFightPanel(IslandBase* player, IslandBase* enenmyIsland);
  void HideFightPanel();
  void ToggleInfoPanel(bool isShow);
  bool IsShown() const { return ui_controller && ui_controller->activeSelf(); }

  void Awake() override;
  void OnDestroy() override;
  // The powers follow every hit; the texts change only when a figure does.
  void Update() override;
  void WriteState(platform::Json& out) const override;

 private:
  int shownPlayer_ = -1, shownEnemy_ = -1;
};

class ResultPanels : public platform::Component {
 public:
  static platform::Ref<ResultPanels> Instance;

  platform::Ref<platform::GameObject> _winPanel, _losePanel;
  platform::Ref<platform::Text> winText, loseText;
  platform::Ref<platform::Button> continueButton, reviveButton, retryButton;
  bool isLevelDoneShow = false;  // a result panel is up
  bool isReviveShow = false;     // the revive offer was taken this level

  void ShowWin();
  void HideWin();
  // The revive offer shows once per level, while the opponent still has animals.
  void ShowLose();
  void HideLose();

  // Button bindings.
  void OnContinue();
  void OnRevive();
  void OnRetry();

  void Awake() override;
  void OnDestroy() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
