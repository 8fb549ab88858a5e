/*
 * Populates a level: takes its design record, checks it, has the map generated and then places the
 * starting, rescue and enemy animals on the islands. The order matters, since the rescue and enemy
 * steps read the map generator's island lists. Every animal is made the same way: CreateAnimal
 * picks a template and puts the species on it, a copy is placed, and SpawnAnimalObject hangs the
 * visible model under the copy. SpawnSavingAnimal and AddNewAnimal go through the same steps for
 * single animals.
 */
#include "generation/LevelGenerator.h"

#include <cmath>
#include <exception>

#include "animals/BaseAnimal.h"
#include "animals/EmoteController.h"
#include "animals/FXManager.h"
#include "generation/MapGenerator.h"
#include "islands/IslandControl.h"
#include "islands/IslandSave.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"

namespace game {

platform::Ref<LevelGenerator> LevelGenerator::Instance;

namespace {

using platform::Vector2;
using platform::Vector3;

// Every model sits on the animal layer, for rendering and physics alike.
constexpr int kAnimalLayer = 8;
constexpr float kStartHeading = 210.0f;
// Animals stand within this many island scales of their island's spawn point.
constexpr float kSpreadPerScale = 4.5f;

Vector3 OnGround(const Vector2& p) { return {p.x, 0.0f, p.y}; }

Vector3 RandomOffset(float radius) { return OnGround(platform::Random::insideUnitCircle() * radius); }

// Turns the animal toward the map centre, which the scene puts at the world origin.
void FaceWorldOrigin(platform::Transform* t) {
  Vector3 toOrigin = -t->position();
  toOrigin.y = 0.0f;
  // An animal standing on the origin has no direction to face, and normalising a zero vector would
  // divide by zero, so it keeps its rotation.
  if (glm::length(toOrigin) > 1e-5f) t->rotation(platform::math::LookRotation(glm::normalize(toOrigin)));
}

// Children carry their own layer, so setting the root alone would leave the model's parts on
// theirs.
void SetLayerRecursively(platform::Transform* t, int layer) {
  t->gameObject()->layer = layer;
  for (platform::Transform* child : t->children()) SetLayerRecursively(child, layer);
}

// A copy of the animal template as a child of `parent`, at the parent's origin.
BaseAnimal* CopyUnder(const BaseAnimal* templ, platform::Transform* parent) {
  return platform::Instantiate(templ, parent->position(), parent->rotation(), parent);
}

IslandSave* RescueRecordOn(platform::GameObject* spot) {
  auto* record = spot->GetComponent<IslandSave>();
  return record ? record : spot->AddComponent<IslandSave>();
}

platform::GameObject* FormOf(const NamedRef<platform::GameObject>& form) { return form.target.get(); }

}  // namespace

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
  // With no map there are no islands to stand on, so a false result ends the build here, without
  // animals or indicators.
  if (!_mapGenerator || !_mapGenerator->GenerateMap(*levelData)) return;
  SpawnStartingAnimals();
  SpawnRescueAnimals();
  SpawnEnemyAnimals();
  if (IslandManager::Instance && IslandManager::Instance->_enemyIslandGroup) {
    for (platform::Transform* child : IslandManager::Instance->_enemyIslandGroup->transform()->children())
      if (auto* island = child ? child->gameObject()->GetComponent<IslandPiece>() : nullptr)
        Screens().AddTargetIndicator(island);
  }
}

void LevelGenerator::SpawnStartingAnimals() {
  IslandControl* main = IslandControl::Instance.get();
  if (!main || !main->spawnParent) return;
  for (const auto& entry : levelData->startAnimalList) {
    // Only a weight of exactly 1 counts here, which is what LevelData::ParseData writes for the
    // chosen species.
    if (entry.weight != 1.0f || !entry.animalData) continue;
    for (int i = 0; i < levelData->startAnimalAmount; ++i) {
      // A single animal stands on the spawn point; several are scattered. At IslandScale 2 the
      // radius is 2 * 4.5 = 9.
      const Vector3 offset =
          levelData->startAnimalAmount == 1 ? Vector3{0.0f} : RandomOffset(main->IslandScale * kSpreadPerScale);
      BaseAnimal* templ = CreateAnimal(entry.animalData);
      if (!templ) break;
      auto* animal = CopyUnder(templ, main->spawnParent.get());
      animal->transform()->localPosition(offset);
      animal->transform()->eulerAngles({0.0f, kStartHeading, 0.0f});
      SpawnAnimalObject(animal, FormOf(entry.animalData->allyForm));
      animal->type = BaseAnimal::Type::Ally;
      startingAnimalData = entry.animalData;
    }
  }
}

// Hands out the rescue list in two passes that share j: islands of type Saving first, then those
// of type Piece. With 4 animals, 3 Saving islands and 2 Piece islands, animals 0 to 2 go to the
// first kind, animal 3 to the first Piece island, and the last island stays empty. Animals left
// over when the islands run out are not placed.
void LevelGenerator::SpawnRescueAnimals() {
  const size_t supply = savingAnimalList.size();
  size_t j = 0;
  for (const auto& island : _mapGenerator->savingIslands) {
    if (j >= supply) break;
    if (!island || island->type != IslandBase::IslandType::Saving) continue;
    SpawnSavingAnimal(savingAnimalList[j], island.get());
    // j moves on even when nothing was spawned, so a species without a template uses up its island
    // instead of blocking the rest.
    ++j;
  }
  for (const auto& island : _mapGenerator->savingIslands) {
    if (j >= supply) break;
    if (!island || island->type != IslandBase::IslandType::Piece || !island->spawnParent) continue;
    const auto& data = savingAnimalList[j++];
    BaseAnimal* templ = CreateAnimal(data);
    if (!templ) continue;
    platform::Transform* spawn = island->spawnParent.get();
    auto* animal = CopyUnder(templ, spawn);
    animal->transform()->localPosition(Vector3{0.0f});
    FaceWorldOrigin(animal->transform());
    SpawnAnimalObject(animal, FormOf(data->allyForm));
    animal->type = BaseAnimal::Type::Ally;
    spawn->gameObject()->tag = "helpCreature";
    // Here the record sits on the spawn point; for a Saving island SpawnSavingAnimal puts it on
    // the island's own object.
    RescueRecordOn(spawn->gameObject())->CreatureTransform = animal;
    animal->ShowEmote_Save(EmoteController::kUntilHidden);
  }
}

// Splits the enemies over the islands: an even base share, then the leftover one by one from the
// first island on. An amount of 7 with a list of 7 on 3 islands gives a base of 2 and a leftover
// of 1, so 3, 2 and 2. A list shorter than the base shares gives a negative leftover and plain
// base shares; the caller stops when its list runs out.
std::vector<int> LevelGenerator::EnemyShares(int enemyAmount, int listLength, int islandCount) {
  std::vector<int> shares;
  if (islandCount <= 0) return shares;
  const int base = enemyAmount / islandCount;
  shares.assign(static_cast<size_t>(islandCount), base);
  int leftover = listLength - base * islandCount;
  for (size_t i = 0; leftover > 0; i = (i + 1) % shares.size(), --leftover) ++shares[i];
  return shares;
}

void LevelGenerator::SpawnEnemyAnimals() {
  const auto& islands = _mapGenerator->enemyIslands;
  if (!enemyAnimalList.empty() && islands.empty()) {
    platform::Log::Warning("level \"" + levelData->levelName + "\" has " + std::to_string(enemyAnimalList.size()) +
                           " enemy animals but no enemy island was placed; no enemies are placed");
    return;
  }
  const std::vector<int> shares =
      EnemyShares(levelData->enemyAmount, static_cast<int>(enemyAnimalList.size()), static_cast<int>(islands.size()));
  // k runs on across islands, so each takes up the list where the one before stopped.
  size_t k = 0;
  for (size_t i = 0; i < islands.size(); ++i) {
    for (int n = 0; n < shares[i] && k < enemyAnimalList.size(); ++n, ++k)
      if (BaseAnimal* animal = SpawnEnemy(enemyAnimalList[k], islands[i].get())) animal->SetTypeToEnemy();
  }
  SpawnBoss();
}

// Leaves the type to the caller, which marks the copy as an ordinary enemy or as the boss.
BaseAnimal* LevelGenerator::SpawnEnemy(const std::shared_ptr<CreatureData>& data, IslandPiece* island) {
  if (!island || !island->spawnParent || !data) return nullptr;
  BaseAnimal* templ = CreateAnimal(data);
  if (!templ) return nullptr;
  auto* animal = CopyUnder(templ, island->spawnParent.get());
  animal->transform()->localPosition(RandomOffset(island->IslandScale * kSpreadPerScale));
  FaceWorldOrigin(animal->transform());
  SpawnAnimalObject(animal, FormOf(data->enemyForm));
  return animal;
}

void LevelGenerator::SpawnBoss() {
  for (const auto& island : _mapGenerator->enemyIslands) {
    if (!island || !island->isBossIsland) continue;
    // The boss is found by name whatever its weight, so it need not be enabled as an ordinary
    // enemy. The break keeps it to one per boss island.
    for (const auto& entry : levelData->enemyList) {
      if (!entry.animalData || entry.animalData->creatureName != levelData->boss) continue;
      if (BaseAnimal* boss = SpawnEnemy(entry.animalData, island.get())) boss->SetTypeToBoss(100.0f);
      break;
    }
  }
}

// Returns the shared template itself, not a new animal. The species is written onto it, so copy it
// before the next call, which may overwrite the species.
BaseAnimal* LevelGenerator::CreateAnimal(const std::shared_ptr<CreatureData>& animalData) {
  if (!animalData) return nullptr;
  BaseAnimal* templ = nullptr;
  switch (animalData->attackType) {
    case CreatureData::AttackType::Melee: templ = _meleeTemplate.get(); break;
    case CreatureData::AttackType::Range: templ = _rangeTemplate.get(); break;
  }
  if (!templ) {
    platform::Log::Warning("species \"" + animalData->creatureName + "\" is skipped: no animal template serves attack type " +
                           CreatureData::AttackTypeName(animalData->attackType));
    return nullptr;
  }
  templ->creatureData = animalData;
  return templ;
}

void LevelGenerator::SpawnAnimalObject(BaseAnimal* baseAnimal, platform::GameObject* animal_object) {
  if (!baseAnimal || !animal_object) return;
  platform::Transform* parent = baseAnimal->spawnTransform ? baseAnimal->spawnTransform.get() : baseAnimal->transform();
  platform::GameObject* model = platform::Instantiate(animal_object, parent);
  SetLayerRecursively(model->transform(), kAnimalLayer);
  // Position and rotation are reset relative to the parent, so the model follows the animal's own
  // placement and heading.
  model->transform()->localPosition(Vector3{0.0f});
  model->transform()->localRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
  baseAnimal->SetAnimalTransform(model);
}

// Places one animal to be rescued, on the given island or, when log is null, in the water around
// the main island. Each early return comes before a copy is made, so a failed call leaves no
// animal behind.
BaseAnimal* LevelGenerator::SpawnSavingAnimal(const std::shared_ptr<CreatureData>& creatureData, IslandPiece* log) {
  IslandControl* main = IslandControl::Instance.get();
  BaseAnimal* templ = CreateAnimal(creatureData);
  if (!templ) return nullptr;
  BaseAnimal* animal = nullptr;
  Vector3 position{0.0f};
  if (log) {
    if (!log->spawnParent) return nullptr;
    animal = CopyUnder(templ, log->spawnParent.get());
    animal->transform()->localPosition(Vector3{0.0f});
  } else {
    if (!main) return nullptr;
    // At IslandScale 2, a is 11, so the animal appears 14 to 19 units from the main island's
    // position and 2 units below it.
    const float a = main->IslandScale * 5.5f;
    const Vector2 p = RandomPointInAnnulus(a + 3.0f, a + 8.0f);
    position = main->transform()->position() + Vector3{p.x, -2.0f, p.y};
    animal = platform::Instantiate(templ, position, platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
  }
  FaceWorldOrigin(animal->transform());
  SpawnAnimalObject(animal, FormOf(creatureData->allyForm));
  animal->type = BaseAnimal::Type::Ally;
  if (log) {
    // The log's own record (the log template carries it).
    RescueRecordOn(log->gameObject())->CreatureTransform = animal;
  } else {
    animal->gameObject()->tag = "helpCreature";
    animal->Swim();
    if (animal->waterRippleFX) animal->waterRippleFX->SetActive(true);
    if (FXManager::Instance) FXManager::Instance->PlaySpawnGood(position, 2.0f);
  }
  animal->ShowEmote_Save(EmoteController::kUntilHidden);
  return animal;
}

BaseAnimal* LevelGenerator::AddNewAnimal(const std::shared_ptr<CreatureData>& animalData, const Vector3& position,
                                         bool isRandomPos) {
  IslandControl* main = IslandControl::Instance.get();
  BaseAnimal* templ = CreateAnimal(animalData);
  if (!templ) return nullptr;
  // A true isRandomPos takes the position as given; false shifts it by up to 3 units.
  const Vector3 finalPosition = isRandomPos ? position : position + RandomOffset(3.0f);
  auto* animal = platform::Instantiate(templ, finalPosition, platform::math::Euler(0.0f, kStartHeading, 0.0f),
                                       main && main->spawnParent ? main->spawnParent.get() : nullptr);
  SpawnAnimalObject(animal, FormOf(animalData->allyForm));
  if (FXManager::Instance) FXManager::Instance->PlaySpawnGood(finalPosition, 2.0f, animal->transform());
  return animal;
}

// The distance is minRadius plus the part of the band given by the length of v: with radii 14 and
// 19 and a length of 0.6 it is 14 + 0.6 * 5 = 17.
Vector2 LevelGenerator::RandomPointInAnnulus(float minRadius, float maxRadius) {
  const Vector2 v = platform::Random::insideUnitCircle();
  const float len = glm::length(v);
  // A vector too short to give a direction falls back to the x axis, which avoids dividing by
  // nearly zero.
  const Vector2 dir = len > 1e-6f ? v / len : Vector2{1.0f, 0.0f};
  return dir * minRadius + v * (maxRadius - minRadius);
}

// Reports the first amount out of range, else whatever the layout check finds; an empty text means
// the level can be built.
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
  // levelData can still be null here, when fetching the level itself threw.
  const std::string name = levelData ? levelData->levelName : "";
  platform::Application::Fail("level \"" + name + "\" cannot start: " + reason);
}

// Deals the enabled species out in rounds until amount is reached. Disabled entries count in the
// share too: 8 animals over 4 entries with 2 enabled give a share of 2, so A A B B A A B B.
std::vector<std::shared_ptr<CreatureData>> LevelGenerator::BuildAnimalList(
    const std::vector<LevelData::AnimalList>& list, int amount) {
  std::vector<std::shared_ptr<CreatureData>> out;
  if (amount <= 0 || list.empty()) return out;
  int share = amount / static_cast<int>(list.size());
  // A share of 0 would add nothing in any round; 10 animals over 19 entries thus go out one at a
  // time.
  if (share < 2) share = 1;
  // When no entry is enabled, amount never falls, and the limit on passes ends the loop with an
  // empty list.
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
  out["startingAnimalData"] = startingAnimalData ? platform::Json(startingAnimalData->creatureName) : platform::Json();
  out["_mapGenerator"] = platform::PathOf(_mapGenerator.get());
  out["_meleeTemplate"] = platform::PathOf(_meleeTemplate.get());
  out["_rangeTemplate"] = platform::PathOf(_rangeTemplate.get());
}

}  // namespace game
