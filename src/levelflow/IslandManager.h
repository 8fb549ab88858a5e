#pragma once
// The flow manager of one level: the scene references the layout needs (the two island
// groups, the generator) and the counters taken from the level record at start.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class LevelGenerator;

class IslandManager : public platform::Component {
 public:
  static platform::Ref<IslandManager> Instance;

  bool isGamePause = true;
  float smallIslandAbsorbSize = 2.5f;
  platform::Ref<platform::GameObject> _enemyIslandGroup;  // parent of every enemy island
  platform::Ref<platform::GameObject> _islandGroup;       // parent of every other island
  int enemyIslandCount = 0;
  int _maxEnemyIslandCount = 0;
  int islandToPassLevelAmount = 0;
  platform::Ref<LevelGenerator> _levelGenerator;
  platform::Ref<LevelGenerator> levelGenerator;

  // Takes the Instance slot and has the generator fetch its level record.
  void Awake() override;
  // Counters from the level record.
  void Start() override;
  void RestartGame();

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
