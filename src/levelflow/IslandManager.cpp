#include "levelflow/IslandManager.h"

#include "generation/LevelGenerator.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/Singleton.h"

namespace game {

platform::Ref<IslandManager> IslandManager::Instance;

void IslandManager::Awake() {
  platform::TakeInstance(Instance, this);
  if (_levelGenerator) _levelGenerator->OnGetLevelData();
}

void IslandManager::Start() {
  if (!_levelGenerator || !_levelGenerator->levelData) return;
  islandToPassLevelAmount = _levelGenerator->levelData->islandToPassLevelAmount;
  if (_enemyIslandGroup) enemyIslandCount = _maxEnemyIslandCount = islandToPassLevelAmount;
}

void IslandManager::RestartGame() { platform::SceneManager::ReloadActiveScene(); }

void IslandManager::WriteState(platform::Json& out) const {
  out["isGamePause"] = isGamePause;
  out["enemyIslandCount"] = enemyIslandCount;
  out["_maxEnemyIslandCount"] = _maxEnemyIslandCount;
  out["islandToPassLevelAmount"] = islandToPassLevelAmount;
  out["smallIslandAbsorbSize"] = smallIslandAbsorbSize;
}

}  // namespace game

namespace game {
void IslandManager::Update() {}
}  // namespace game
