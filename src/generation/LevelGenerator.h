#pragma once
// Populates a level. It fetches the current level record, builds the two animal hand-out
// lists from the level's species flags, has the map generator lay out the islands and places
// the animals: the starting species on the main island, rescue animals on saving islands and
// then neutral islands, the enemies spread over the enemy islands, and the boss. During play it
// is the factory of every new animal.
#include <memory>
#include <string>
#include <vector>

#include "designdata/CreatureData.h"
#include "designdata/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class BaseAnimal;
class IslandPiece;
class MapGenerator;

class LevelGenerator : public platform::Component {
 public:
  static platform::Ref<LevelGenerator> Instance;

  std::shared_ptr<LevelData> levelData;
  platform::Ref<MapGenerator> _mapGenerator;
  platform::Ref<BaseAnimal> _meleeTemplate;  // copied for Melee species
  platform::Ref<BaseAnimal> _rangeTemplate;  // copied for Range species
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

  // The template for the species' attack type with its species record set, or null (with a
  // warning naming the species) for an attack type no template serves.
  BaseAnimal* CreateAnimal(const std::shared_ptr<CreatureData>& animalData);
  // Copies the model template under the animal's spawnTransform on layer 8 and attaches it.
  void SpawnAnimalObject(BaseAnimal* baseAnimal, platform::GameObject* animal_object);
  // A rescue animal on `log` (a saving island), or swimming near the main island when null.
  BaseAnimal* SpawnSavingAnimal(const std::shared_ptr<CreatureData>& creatureData, IslandPiece* log);
  // A new animal under the main island's spawnParent at `position` (plus a random offset within
  // 3 units unless isRandomPos). Its side and list membership are the caller's.
  BaseAnimal* AddNewAnimal(const std::shared_ptr<CreatureData>& animalData, const platform::Vector3& position,
                           bool isRandomPos);
  // A point at distance minRadius + |v| x (maxRadius - minRadius) in the direction of v, a
  // uniform point of the unit disc.
  static platform::Vector2 RandomPointInAnnulus(float minRadius, float maxRadius);

  // The shares of `enemyAmount` over `islandCount` enemy islands: the base share each, then the
  // leftover of `listLength` one by one from the first island on.
  static std::vector<int> EnemyShares(int enemyAmount, int listLength, int islandCount);

  void WriteState(platform::Json& out) const override;

 private:
  void FailLevelStart(const std::string& reason);
  void SpawnStartingAnimals();
  void SpawnRescueAnimals();
  void SpawnEnemyAnimals();
  void SpawnBoss();
  // One enemy-side animal of `data` at a random spot of `island`, facing the map centre.
  BaseAnimal* SpawnEnemy(const std::shared_ptr<CreatureData>& data, IslandPiece* island);
};

}  // namespace game
