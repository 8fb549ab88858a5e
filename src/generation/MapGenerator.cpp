/*
 * Turns a level record into placed island copies. GenerateMap first refuses what LayoutProblem
 * rejects, then fills a shared pool with one template entry per wanted island and deals it out
 * orbit by orbit: AddIslandToOrbit draws the entries, GenerateOrbit turns them into copies.
 * enemyIslands and savingIslands hold template entries until the pool has taken them over and are
 * then refilled with the placed copies, so their clearing must come before the orbit that refills
 * them. The orbit radii are the same for every level; mapScale changes the number of orbits and
 * the spacing between islands.
 */
#include "generation/MapGenerator.h"

#include <cmath>
#include <cstdio>

#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace game {

using platform::Random;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {
constexpr float kInnerOrbitRadius = 20.0f;
constexpr float kOrbitSpacing = 20.0f;
constexpr float kEnemySpacing = 30.0f;
constexpr float kIslandSpacing = 15.0f;
constexpr float kCoinChestHeading = 145.0f;
constexpr float kExtraFoodDistance = 10.0f;

// Heading 0 points along +z and 90 along +x, so sine feeds x and cosine feeds z, the reverse of
// the usual maths convention.
Vector3 Direction(float headingDegrees) {
  const float a = headingDegrees * platform::math::kDeg2Rad;
  return {std::sin(a), 0.0f, std::cos(a)};
}

platform::Quaternion Heading(float headingDegrees) {
  return platform::math::AngleAxis(headingDegrees, platform::kVectorUp);
}

// Every active transform below `group`, the group itself included.
std::vector<Transform*> GroupHierarchy(platform::GameObject* group) {
  return group->GetComponentsInChildren<Transform>(false);
}

// Without a group the copy stays under the generator, where it was instantiated.
void MoveUnder(platform::GameObject* copy, const Ref<platform::GameObject>& group) {
  if (group) copy->transform()->SetParent(group->transform(), true);
}
}  // namespace

// Scale 1 gives floor(3.33) = 3 orbits, scale 2 gives 6. The cap is compared as a float before the
// cast, because converting a float beyond the int range is undefined.
int MapGenerator::OrbitCount(float scale) {
  const float orbits = std::floor(scale * 10.0f / 3.0f);
  if (!(orbits > 0.0f)) return 0;  // NaN too
  return orbits < static_cast<float>(kMaxOrbits) ? static_cast<int>(orbits) : kMaxOrbits;
}

// The range test is written as a negated "inside", so a NaN scale is refused as well. Counts are
// checked in the listed order and only the first bad field is reported.
std::string MapGenerator::LayoutProblem(const LevelData& data) {
  if (!(data.mapScale > 0.0f && data.mapScale <= kMaxMapScale)) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", static_cast<double>(data.mapScale));
    return "\"mapScale\" is " + std::string(scale) + "; maps are laid out for scales above 0 up to " +
           std::to_string(static_cast<int>(kMaxMapScale));
  }
  for (const auto& [field, count] : {std::pair<const char*, int>{"enemyIslandCount", data.enemyIslandCount},
                                     {"neutralIslandCount", data.neutralIslandCount},
                                     {"animalLogCount", data.animalLogCount},
                                     {"foodIslandCount", data.foodIslandCount}})
    if (count < 0 || count > kMaxIslandCount)
      return "\"" + std::string(field) + "\" is " + std::to_string(count) + "; a map holds 0 to " +
             std::to_string(kMaxIslandCount) + " islands of a kind";
  return "";
}

// Drawn entries leave `islandList`, so no entry can land on two orbits. A pool that runs dry ends
// the draw early.
void MapGenerator::Orbit::AddIslandToOrbit(std::vector<Ref<IslandPiece>>& islandList, int maxIsland) {
  islands.clear();
  for (int n = 0; n < maxIsland && !islandList.empty(); ++n) {
    const int i = Random::Range(0, static_cast<int>(islandList.size()));
    islands.push_back(islandList[i]);
    islandList.erase(islandList.begin() + i);
  }
}

std::vector<int> MapGenerator::SetSlotIndexList(int slotCount) {
  std::vector<int> slots;
  for (int i = 0; i < slotCount; ++i) slots.push_back(i);
  return slots;
}

// The root is skipped because it is the group's own transform, not an island. Every other
// transform counts, children of islands included. At scale 2 a distance of 15 becomes a limit of
// 30, and a point exactly at the limit passes.
bool MapGenerator::CheckIslandDistance(const Vector3& position, const std::vector<Transform*>& islands,
                                       const Transform* root, float distance) const {
  const float limit = mapScale * distance;
  for (const Transform* t : islands) {
    if (t == root) continue;
    if (platform::math::Distance(position, t->position()) < limit) return false;
  }
  return true;
}

bool MapGenerator::GenerateMap(const LevelData& data) {
  if (const std::string problem = LayoutProblem(data); !problem.empty()) {
    platform::Log::Error("Cannot lay out level \"" + data.levelName + "\": " + problem);
    return false;
  }
  if (_mapTransform) _mapTransform->localScale(Vector3(data.mapScale));
  mapScale = data.mapScale;
  // Whole-number division: 10 enemies on 4 islands average 2. The guard avoids dividing by zero on
  // a level without enemy islands.
  avgEnemy = data.enemyIslandCount > 0 ? static_cast<float>(data.enemyAmount / data.enemyIslandCount) : 0.0f;
  enemyIslandCount = data.enemyIslandCount;
  // A live LevelController decides; the record's own answer is used only without one.
  isBossLevel_ = LevelController::Instance ? LevelController::Instance->IsBossLevel() : data.IsBossLevel();

  // The same template is entered once per wanted island. Coin chests come two to a food island, so
  // 3 food islands bring 6 chests.
  for (int i = 0; i < data.enemyIslandCount; ++i) enemyIslands.push_back(_enemyIsland);
  for (int i = 0; i < data.neutralIslandCount; ++i) emptyIslands.push_back(_emptyIsland);
  for (int i = 0; i < data.animalLogCount; ++i) savingIslands.push_back(_savingIsland);
  for (int i = 0; i < data.foodIslandCount; ++i) foodIslands.push_back(_foodIsland);
  for (int i = 0; i < 2 * data.foodIslandCount; ++i) coinChests.push_back(_coinChest);

  const int orbitCount = OrbitCount(mapScale);
  // The upper bound is exclusive, so the inner orbit gets 1 or 2 islands, and none in the food
  // tutorial.
  int innerSize = Random::Range(1, 3);
  if (data.tutorial == LevelData::TutorialTypeName(LevelData::TutorialType::Food)) innerSize = 0;

  randomList.clear();
  for (auto* list : {&emptyIslands, &savingIslands, &foodIslands, &coinChests})
    randomList.insert(randomList.end(), list->begin(), list->end());
  // The pool now has these entries. From here on savingIslands must contain placed copies only,
  // and the inner orbit may already add some.
  emptyIslands.clear();
  savingIslands.clear();

  Orbit inner;
  inner.orbitSize = kInnerOrbitRadius;
  inner.AddIslandToOrbit(randomList, std::min(innerSize, static_cast<int>(randomList.size())));
  GenerateOrbit(inner);

  // Enemy islands join only after the inner orbit is dealt, which keeps them away from the centre.
  // The list is emptied so that GenerateOrbit can collect the placed copies in it.
  randomList.insert(randomList.end(), enemyIslands.begin(), enemyIslands.end());
  enemyIslands.clear();

  for (int i = 1; i < orbitCount; ++i) {
    Orbit orbit;
    orbit.orbitSize = kInnerOrbitRadius + kOrbitSpacing * static_cast<float>(i);
    // Each orbit takes an even share of what is left. With 3 orbits and 21 entries, orbit 1 takes
    // 21 / 2 = 10 and orbit 2 takes 11 / 1 = 11, so the last one picks up the remainder.
    orbit.AddIslandToOrbit(randomList, static_cast<int>(randomList.size()) / (orbitCount - i));
    GenerateOrbit(orbit);
  }
  return true;
}

void MapGenerator::GenerateOrbit(Orbit& orbit) {
  std::vector<int> slots = SetSlotIndexList(kSlotsPerOrbit);
  IslandManager* manager = IslandManager::Instance.get();
  const Vector3 centre = transform()->position();

  for (const Ref<IslandPiece>& templ : orbit.islands) {
    if (!templ) continue;
    if (slots.empty()) {
      // Level data keeps every orbit within its 12 slots; the loader checks it. Should a level
      // still ask for more, the extra islands are left out instead of sharing a slot.
      platform::Log::Warning("Orbit full: island \"" + templ->gameObject()->name + "\" not placed");
      continue;
    }
    int k = 0, slot = 0;
    float heading = 0.0f;
    Vector3 p;
    // A pick only proposes a slot; it is not removed until the island is placed, so a re-pick may
    // return the same slot with new jitter. Slot 3 covers headings 82.5 to 97.5, which leaves
    // neighbouring slots at least 15 degrees apart.
    auto pick = [&] {
      k = Random::Range(0, static_cast<int>(slots.size()));
      slot = slots[k];
      heading = static_cast<float>(slot) * 30.0f + Random::Range(-7.5f, 7.5f);
      const float d = orbit.orbitSize + Random::Range(-5.0f, 5.0f);
      p = centre + Direction(heading) * d;
    };
    pick();

    const bool isEnemy = templ->type == IslandBase::IslandType::Enemy;
    Ref<platform::GameObject> group;
    if (manager) group = isEnemy ? manager->_enemyIslandGroup : manager->_islandGroup;
    const float spacing = isEnemy ? kEnemySpacing : kIslandSpacing;
    if (group) {
      // Gathered anew for each island, so that the ones placed just before are taken into account.
      const std::vector<Transform*> others = GroupHierarchy(group.get());
      int repicks = 0;
      while (!CheckIslandDistance(p, others, group->transform(), spacing)) {
        pick();
        // Bounds the loop on crowded maps. The last re-pick is used without another distance
        // check, so the island is still placed, possibly close to a neighbour.
        if (++repicks == kRepicks) {
          platform::Log::Warning("Cannot place island");
          break;
        }
      }
    }

    IslandPiece* copy = platform::Instantiate(templ.get(), p, Heading(heading), transform());
    platform::GameObject* go = copy->gameObject();
    switch (copy->type) {
      case IslandBase::IslandType::Piece:
        copy->IslandScale = Random::Range(0.25f, 0.75f);
        savingIslands.push_back(copy);
        MoveUnder(go, manager ? manager->_islandGroup : nullptr);
        break;
      case IslandBase::IslandType::Saving:
        savingIslands.push_back(copy);
        MoveUnder(go, manager ? manager->_islandGroup : nullptr);
        break;
      case IslandBase::IslandType::Enemy:
        --enemyIslandCount;
        // enemyIslandCount counts down the enemy islands still to place, so on a boss level the
        // last one placed becomes the boss island.
        if (enemyIslandCount == 0 && isBossLevel_) {
          copy->IslandScale = Random::Range(2.0f, 2.25f);
          copy->isBossIsland = true;
        } else {
          // Islands grow with their expected crowd: an average of 1 enemy gives a factor of 1, an
          // average of 5 gives 2, each varied by the random 0.85 to 1.35.
          copy->IslandScale = Random::Range(0.85f, 1.35f) * (avgEnemy * 0.25f + 0.75f);
        }
        enemyIslands.push_back(copy);
        MoveUnder(go, manager ? manager->_enemyIslandGroup : nullptr);
        break;
      case IslandBase::IslandType::Coin:
        go->transform()->rotation(Heading(kCoinChestHeading));
        MoveUnder(go, manager ? manager->_islandGroup : nullptr);
        break;
      default:
        MoveUnder(go, manager ? manager->_islandGroup : nullptr);
        break;
    }
    go->name += "_" + std::to_string(slot);
    // `k` belongs to the latest pick, the one used for the copy, so this retires exactly the
    // occupied slot.
    slots.erase(slots.begin() + k);
  }
}

// Headings run from 270 to 359 or from 0 to 89, the half facing +z. Ten units lies inside the
// inner orbit, whose islands start at 15. The copy stays under the generator and no spacing is
// checked.
void MapGenerator::SpawnFoodIsland() {
  if (!_foodIsland) return;
  const float heading = Random::Range(0, 2) == 1 ? static_cast<float>(Random::Range(270, 360))
                                                 : static_cast<float>(Random::Range(0, 90));
  const Vector3 position = transform()->position() + Direction(heading) * kExtraFoodDistance;
  platform::Instantiate(_foodIsland.get(), position, Heading(heading), transform());
  // The spawn effect at `position` (scale 2, no parent) joins when the effects exist.
}

// enemyIslandCount is the countdown here, not the level's figure: it reads 0 once all enemy
// islands are placed. The saving count includes neutral islands.
void MapGenerator::WriteState(platform::Json& out) const {
  out["mapScale"] = mapScale;
  out["avgEnemy"] = avgEnemy;
  out["enemyIslandCount"] = enemyIslandCount;
  out["orbitCount"] = OrbitCount(mapScale);
  out["placedEnemyIslands"] = static_cast<int>(enemyIslands.size());
  out["placedSavingIslands"] = static_cast<int>(savingIslands.size());
}

}  // namespace game
