#pragma once
// Populates a level. For now it fetches the current level record, builds the two animal
// hand-out lists from the level's species flags and has the map generator lay out the
// islands; placing the animals comes with the animal templates.
#include <memory>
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

  // Takes the Instance slot when no live generator holds it.
  void Awake() override;
  // OnGetLevelData, then InitLevel.
  void Start() override;
  // levelData = the current level's record.
  void OnGetLevelData();
  void InitLevel();

  // The enabled species of `list`, taken in list order again and again until `amount` are
  // handed out (a share of amount / list length in a row each, at least 1; at most 200 passes).
  static std::vector<std::shared_ptr<CreatureData>> BuildAnimalList(const std::vector<LevelData::AnimalList>& list,
                                                                    int amount);

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
