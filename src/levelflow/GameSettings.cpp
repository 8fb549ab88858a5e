#include "levelflow/GameSettings.h"

#include "levelflow/IslandManager.h"
#include "platform/core/Json.h"
#include "platform/core/Singleton.h"

namespace game {

platform::Ref<GameSettings> GameSettings::Instance;

void GameSettings::Awake() { platform::KeepFirstInstance(Instance, this); }

void GameSettings::Start() {
  if (settingsData && !forceUseOverrideData) {
    mainIslandMoveSpeed = settingsData->mainIslandMoveSpeed;
    islandAbsorbPercentage = settingsData->islandAbsorbPercentage;
    initZoomSize = settingsData->initZoomSize;
    zoomPercentageByIslandScale = settingsData->zoomPercentageByIslandScale;
  }
  if (IslandManager::Instance) IslandManager::Instance->smallIslandAbsorbSize = islandAbsorbPercentage;
}

void GameSettings::WriteState(platform::Json& out) const {
  out["mainIslandMoveSpeed"] = mainIslandMoveSpeed;
  out["islandAbsorbPercentage"] = islandAbsorbPercentage;
  out["initZoomSize"] = initZoomSize;
  out["zoomPercentageByIslandScale"] = zoomPercentageByIslandScale;
}

}  // namespace game
