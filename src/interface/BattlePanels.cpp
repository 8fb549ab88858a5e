/*
 * Shows and hides the battle's panels and answers the result buttons. FightPanel keeps the two
 * fighting islands and polls their power each frame while it is visible, rewriting a text only on
 * a change. ResultPanels uses isLevelDoneShow as a lock: the first result shown blocks the other
 * until its Hide method releases it. Continue, revive and retry are passed on to IslandManager and
 * IslandControl.
 */
#include "interface/BattlePanels.h"

#include "islands/IslandBase.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/Snapshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace game {

platform::Ref<FightPanel> FightPanel::Instance;
platform::Ref<ResultPanels> ResultPanels::Instance;

namespace {
void SetActive(const platform::Ref<platform::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
bool ActiveSelf(const platform::Ref<platform::GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

void FightPanel::Awake() {
  if (!Instance) Instance = this;
}

// Only the holder frees the slot, so destroying a duplicate leaves the live panel registered.
void FightPanel::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void FightPanel::ShowFightPanel(IslandBase* player, IslandBase* enenmyIsland) {
  playerIsland = player;
  enemyIsland = enenmyIsland;
  // Resetting to -1 makes both figures count as changed, so texts left from the previous fight are
  // rewritten. The panel has to be activated before the Update call, which returns at once while
  // it is hidden.
  shownPlayer_ = shownEnemy_ = -1;
  SetActive(ui_controller, true);
  Update();
}

void FightPanel::HideFightPanel() { SetActive(ui_controller, false); }

void FightPanel::ToggleInfoPanel(bool isShow) { SetActive(info_controller, isShow); }

void FightPanel::Update() {
  if (!IsShown()) return;
  // The fighting islands' stored powers: every hit and death refreshes them.
  const int player = playerIsland ? playerIsland->islandPower : 0;
  const int enemy = enemyIsland ? enemyIsland->islandPower : 0;
  if (player != shownPlayer_ && playerPowerText) playerPowerText->text = std::to_string(player);
  if (enemy != shownEnemy_ && enemyPowerText) enemyPowerText->text = std::to_string(enemy);
  shownPlayer_ = player;
  shownEnemy_ = enemy;
}

void FightPanel::WriteState(platform::Json& out) const {
  out["shown"] = IsShown();
  out["infoShown"] = ActiveSelf(info_controller);
  out["playerIsland"] = platform::PathOf(playerIsland.get());
  out["enemyIsland"] = platform::PathOf(enemyIsland.get());
  out["playerPower"] = playerPowerText ? platform::Json(playerPowerText->text) : platform::Json(nullptr);
  out["enemyPower"] = enemyPowerText ? platform::Json(enemyPowerText->text) : platform::Json(nullptr);
}

void ResultPanels::Awake() {
  if (!Instance) Instance = this;
}

void ResultPanels::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// Does nothing while either result is up, so a win cannot cover a lose panel.
void ResultPanels::ShowWin() {
  if (isLevelDoneShow) return;
  isLevelDoneShow = true;
  SetActive(_winPanel, true);
}

void ResultPanels::HideWin() {
  SetActive(_winPanel, false);
  isLevelDoneShow = false;
}

void ResultPanels::ShowLose() {
  if (isLevelDoneShow) return;
  isLevelDoneShow = true;
  SetActive(_losePanel, true);
  // Once the offer is used the button is left as HideLose set it. Before that it shows only if the
  // main island still has opponents; with no IslandControl or an empty list it is hidden.
  if (!isReviveShow && reviveButton) {
    const IslandControl* main = IslandControl::Instance.get();
    const auto* opponents = main ? main->enemies() : nullptr;
    reviveButton->gameObject()->SetActive(opponents && !opponents->empty());
  }
}

// Every call uses up the revive offer, whatever closed the panel, so a later ShowLose comes
// without the button.
void ResultPanels::HideLose() {
  SetActive(_losePanel, false);
  isLevelDoneShow = false;
  isReviveShow = true;
  if (reviveButton) reviveButton->gameObject()->SetActive(false);
}

void ResultPanels::OnContinue() {
  if (IslandManager::Instance) IslandManager::Instance->ToNextLevel();
}

// The revive reward is granted at once: there is no ad to watch first.
void ResultPanels::OnRevive() {
  // The coroutine is started on the IslandControl, not on this panel. The lose panel is not closed
  // here.
  if (IslandControl* main = IslandControl::Instance.get()) main->StartCoroutine(main->ReviveAllAnimals());
}

// Without an IslandManager, retry falls back to reloading the whole scene.
void ResultPanels::OnRetry() {
  if (IslandManager::Instance) IslandManager::Instance->RestartGame();
  else platform::SceneManager::ReloadActiveScene();
}

// A null entry means the text or button is not assigned, which sets it apart from an empty text or
// a hidden button.
void ResultPanels::WriteState(platform::Json& out) const {
  out["winShown"] = ActiveSelf(_winPanel);
  out["loseShown"] = ActiveSelf(_losePanel);
  out["isLevelDoneShow"] = isLevelDoneShow;
  out["isReviveShow"] = isReviveShow;
  out["reviveButton"] = reviveButton ? platform::Json(reviveButton->gameObject()->activeSelf()) : platform::Json(nullptr);
  out["winText"] = winText ? platform::Json(winText->text) : platform::Json(nullptr);
  out["loseText"] = loseText ? platform::Json(loseText->text) : platform::Json(nullptr);
}

}  // namespace game
