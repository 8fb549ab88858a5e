#pragma once
// Populates a level. It fetches the current level record, builds the two animal hand-out
// lists from the level's species flags and has the map generator lay out the islands.
#include <memory>
#include <string>
#include <vector>

#include "designdata/CreatureData.h"
#include "designdata/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class MapGenerator;

class LevelGenerator : public platform::Component {
 public:
  static platform::Ref<LevelGenerator> Instance;

  std::shared_ptr<LevelData> levelData;
  platform::Ref<MapGenerator> _mapGenerator;
  std::shared_ptr<CreatureData> startingAnimalData;
  std::vector<std::shared_ptr<CreatureData>> savingAnimalList;
  std::vector<std::shared_ptr<CreatureData>> enemyAnimalList;

  // The most animals a level hands out of one kind (starting, enemy, ally).
  static constexpr int kMaxAnimalAmount = 1000;

  // Takes the Instance slot when no live generator holds it.
  void Awake() override;
  // OnGetLevelData, then InitLevel.
  void Start() override;
  // levelData = the current level's record.
  void OnGetLevelData();
  // Builds the hand-out lists and lays out the map. A level that cannot start (LevelProblem,
  // or a failure on the way) builds nothing more and ends the run as failed
  // (Application::Fail), naming the level and the reason.
  void InitLevel();

  // What keeps `level` from starting ("field": reason), or empty: an animal amount outside
  // 0..kMaxAnimalAmount, or what the map generator cannot lay out.
  static std::string LevelProblem(const LevelData& level);

  // The enabled species of `list`, taken in list order again and again until `amount` are
  // handed out (a share of amount / list length in a row each, at least 1; at most 200 passes).
  static std::vector<std::shared_ptr<CreatureData>> BuildAnimalList(const std::vector<LevelData::AnimalList>& list,
                                                                    int amount);

  void WriteState(platform::Json& out) const override;

 private:
  void FailLevelStart(const std::string& reason);
};

}  // namespace game
