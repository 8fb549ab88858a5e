#include "generation/LevelGenerator.h"

#include <exception>

#include "generation/MapGenerator.h"
#include "levelflow/LevelController.h"
#include "platform/core/Json.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"

namespace game {

platform::Ref<LevelGenerator> LevelGenerator::Instance;

void LevelGenerator::Awake() { platform::KeepFirstInstance(Instance, this); }

void LevelGenerator::Start() {
  // A level that cannot be built is a failed run, not a scene left half empty.
  try {
    OnGetLevelData();
    InitLevel();
  } catch (const std::exception& e) {
    FailLevelStart(e.what());
  }
}

void LevelGenerator::OnGetLevelData() {
  if (LevelController::Instance) levelData = LevelController::Instance->GetLevelData(0);
}

void LevelGenerator::InitLevel() {
  if (!levelData) return;
  if (const std::string problem = LevelProblem(*levelData); !problem.empty()) {
    FailLevelStart(problem);
    return;
  }
  savingAnimalList = BuildAnimalList(levelData->allyList, levelData->allyAmount);
  enemyAnimalList = BuildAnimalList(levelData->enemyList, levelData->enemyAmount);
  if (_mapGenerator) _mapGenerator->GenerateMap(*levelData);
}

std::string LevelGenerator::LevelProblem(const LevelData& level) {
  for (const auto& [field, amount] : {std::pair<const char*, int>{"startAnimalAmount", level.startAnimalAmount},
                                      {"enemyAmount", level.enemyAmount},
                                      {"allyAmount", level.allyAmount}})
    if (amount < 0 || amount > kMaxAnimalAmount)
      return "\"" + std::string(field) + "\" is " + std::to_string(amount) + "; a level hands out 0 to " +
             std::to_string(kMaxAnimalAmount) + " animals of a kind";
  return MapGenerator::LayoutProblem(level);
}

void LevelGenerator::FailLevelStart(const std::string& reason) {
  const std::string name = levelData ? levelData->levelName : "";
  platform::Application::Fail("level \"" + name + "\" cannot start: " + reason);
}

std::vector<std::shared_ptr<CreatureData>> LevelGenerator::BuildAnimalList(
    const std::vector<LevelData::AnimalList>& list, int amount) {
  std::vector<std::shared_ptr<CreatureData>> out;
  if (amount <= 0 || list.empty()) return out;
  int share = amount / static_cast<int>(list.size());
  if (share < 2) share = 1;
  for (int pass = 0; pass < 200 && amount > 0; ++pass) {
    for (const auto& entry : list) {
      if (entry.weight <= 0.0f) continue;
      for (int n = 0; n < share; ++n) {
        out.push_back(entry.animalData);
        if (--amount == 0) return out;
      }
    }
  }
  return out;
}

void LevelGenerator::WriteState(platform::Json& out) const {
  out["levelName"] = levelData ? levelData->levelName : "";
  platform::Json saving = platform::Json::array(), enemies = platform::Json::array();
  for (const auto& c : savingAnimalList) saving.push_back(c ? c->creatureName : "");
  for (const auto& c : enemyAnimalList) enemies.push_back(c ? c->creatureName : "");
  out["savingAnimalList"] = saving;
  out["enemyAnimalList"] = enemies;
}

}  // namespace game
