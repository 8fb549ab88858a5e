#pragma once
// Lays out a level's islands on concentric orbits around the map centre (this object's
// position): a small inner orbit of at most two non-enemy islands, then wider orbits 20 units
// apart sharing the rest. Each orbit has 12 slots 30 degrees apart; an island takes a free slot,
// jittered in angle and radius, and is re-picked while it lands too close to an island of its
// own group.
#include <memory>
#include <string>
#include <vector>

#include "designdata/LevelData.h"
#include "islands/IslandPiece.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class MapGenerator : public platform::Component {
 public:
  // One ring of islands.
  struct Orbit {
    std::vector<platform::Ref<IslandPiece>> islands;  // templates assigned to this orbit
    float orbitSize = 0.0f;                           // ring radius in world units

    // Takes `maxIsland` random entries out of `islandList` into a fresh `islands` list.
    void AddIslandToOrbit(std::vector<platform::Ref<IslandPiece>>& islandList, int maxIsland);
  };

  static constexpr int kSlotsPerOrbit = 12;
  static constexpr int kRepicks = 50;
  // The largest map and island counts the generator lays out: 33 orbits, at most 386 islands
  // in their slots. Levels outside these are refused, before anything is built.
  static constexpr float kMaxMapScale = 10.0f;
  static constexpr int kMaxOrbits = 33;  // OrbitCount(kMaxMapScale)
  static constexpr int kMaxIslandCount = 100;

  std::vector<platform::Ref<IslandPiece>> emptyIslands;
  std::vector<platform::Ref<IslandPiece>> enemyIslands;   // after GenerateMap: placed enemy islands
  std::vector<platform::Ref<IslandPiece>> savingIslands;  // after GenerateMap: placed saving and neutral islands
  std::vector<platform::Ref<IslandPiece>> foodIslands;
  std::vector<platform::Ref<IslandPiece>> coinChests;
  std::vector<platform::Ref<IslandPiece>> randomList;

  // Authored templates.
  platform::Ref<IslandPiece> _enemyIsland, _emptyIsland, _savingIsland, _foodIsland, _coinChest;
  platform::Ref<platform::Transform> _mapTransform;

  int enemyIslandCount = 0;
  float mapScale = 1.0f;
  float avgEnemy = 0.0f;

  // Lays out `data`; false, with an error logged and nothing built, when LayoutProblem finds one.
  bool GenerateMap(const LevelData& data);
  // What keeps `data` from being laid out ("field": reason), or empty: a mapScale outside
  // (0, kMaxMapScale] or an island count outside 0..kMaxIslandCount.
  static std::string LayoutProblem(const LevelData& data);
  void GenerateOrbit(Orbit& orbit);
  static std::vector<int> SetSlotIndexList(int slotCount);
  // True when no object of `islands` other than `root` is closer to `position` than
  // mapScale x `distance`.
  bool CheckIslandDistance(const platform::Vector3& position, const std::vector<platform::Transform*>& islands,
                           const platform::Transform* root, float distance) const;
  // One extra food island 10 units from the centre, ahead to the left or right.
  void SpawnFoodIsland();

  // Number of orbits for a map scale (the inner one included): floor(mapScale x 10 / 3), 0 for
  // no positive scale, at most kMaxOrbits.
  static int OrbitCount(float mapScale);

  void WriteState(platform::Json& out) const override;

 private:
  bool isBossLevel_ = false;  // of the level being laid out
};

}  // namespace game
