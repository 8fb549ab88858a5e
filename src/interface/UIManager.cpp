#include "interface/UIManager.h"

#include "interface/UI_PowerPanel.h"
#include "islands/IslandControl.h"
#include "platform/core/Json.h"
#include "platform/core/Singleton.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace game {

platform::Ref<UIManager> UIManager::Instance;

void UIManager::Awake() { platform::KeepFirstInstance(Instance, this); }

void UIManager::SetEnemyIslandAmount(const std::string& amountText) {
  if (enemyCountText) enemyCountText->text = isBossLevel ? "Boss!" : amountText;
}

void UIManager::ShowEnemyInfo(bool show) {
  if (enemyInfo) enemyInfo->SetActive(show);
}

UI_PowerPanel* UIManager::AddPowerPanel(platform::GameObject* island, bool isEnemy) {
  if (!powerPanelTemplate || !island) return nullptr;
  UI_PowerPanel* panel = platform::Instantiate(powerPanelTemplate.get(), platform::Vector3{0.0f},
                                               platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f}, powerPanelGroup.get());
  panel->gameObject()->name = "PowerPanel_" + island->name;  // one path per island in snapshots
  panel->Obj = island->transform();
  if (!panel->worldCamera) panel->worldCamera = worldCamera;
  panel->isEnemy = isEnemy;
  panel->SetPanelColor(isEnemy ? _enemyColor : _allyColor);
  panel->gameObject()->SetActive(true);
  // Shown while a battle runs and hidden after it; the subscription ends with the panel.
  if (IslandControl* main = IslandControl::Instance.get())
    main->onbattleStartEnd.Subscribe(panel, [panel](bool isActive) { panel->Show(isActive); });
  return panel;
}

void UIManager::WriteState(platform::Json& out) const {
  out["enemyCountText"] = platform::PathOf(enemyCountText.get());
  out["enemyCount"] = enemyCountText ? platform::Json(enemyCountText->text) : platform::Json();
  out["enemyInfo"] = platform::PathOf(enemyInfo.get());
  out["enemyInfoShown"] = enemyInfo && enemyInfo->activeSelf();
  out["powerPanelGroup"] = platform::PathOf(powerPanelGroup.get());
  out["powerPanelTemplate"] = platform::PathOf(powerPanelTemplate.get());
  out["worldCamera"] = platform::PathOf(worldCamera.get());
  out["isBossLevel"] = isBossLevel;
}

}  // namespace game
