// Map layout invariants over many seeds, and the levels the generators refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "content/islands/IslandTemplates.h"
#include "generation/LevelGenerator.h"
#include "generation/MapGenerator.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/app/App.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::Vector3;
using Type = IslandBase::IslandType;

namespace {
// One island as the checks see it. The orbit is worked out from the measured radius and the slot
// is read from the object's name, so position and name can be checked against each other.
struct Placed {
  IslandPiece* piece;
  float radius, angle;  // from the map centre; angle in [0, 360)
  int orbit, slot;
};

// Builds a scene, generates one map in it and measures the result. The runtime is the first
// member, so it exists before the scene is built, and the object pointers below are good only
// while this Layout lives.
struct Layout {
  platform::Runtime rt;
  MapGenerator* gen = nullptr;
  // Both groups stay null when the layout is built without groups, which also leaves the generator
  // with nothing to space islands against.
  GameObject* enemyGroup = nullptr;
  GameObject* islandGroup = nullptr;
  std::vector<Placed> islands;
  int cannotPlace = 0;

  explicit Layout(const LevelData& level, uint32_t seed, bool withGroups = true, Vector3 centre = Vector3(0.0f)) {
    content::BuildIslandTemplates();
    // The builder refers to the constructor's own arguments, which are gone once it returns. The
    // scene must therefore not be reloaded through this builder later.
    platform::SceneManager::SetSceneBuilder([&] {
      auto* manager = GameObject::Create("IslandManager")->AddComponent<IslandManager>();
      if (withGroups) {
        enemyGroup = GameObject::Create("EnemyIslandGroup");
        islandGroup = GameObject::Create("IslandGroup");
        manager->_enemyIslandGroup = enemyGroup;
        manager->_islandGroup = islandGroup;
      }
      gen = GameObject::Create("MapGenerator")->AddComponent<MapGenerator>();
      gen->transform()->position(centre);
      gen->_mapTransform = GameObject::Create("Map")->transform();
      auto find = [](const char* name) { return platform::Templates::Find(name)->GetComponent<IslandPiece>(); };
      gen->_enemyIsland = find(content::kEnemyIslandTemplate);
      gen->_emptyIsland = find(content::kEmptyIslandTemplate);
      gen->_savingIsland = find(content::kSavingIslandTemplate);
      gen->_foodIsland = find(content::kFoodIslandTemplate);
      gen->_coinChest = find(content::kCoinChestTemplate);
    });
    platform::SceneManager::LoadFirstScene();
    // Seeding comes after the scene has loaded, so random draws made during loading cannot shift
    // the layout that belongs to a seed.
    platform::Random::InitState(seed);
    LogCapture log;
    gen->GenerateMap(level);
    cannotPlace = log.Count(platform::LogLevel::Warning, "Cannot place island");
    for (IslandPiece* p : rt.activeScene() ? AllPieces() : std::vector<IslandPiece*>{}) {
      const Vector3 pos = p->transform()->position() - centre;
      // With x as the first argument, angle 0 points along +z and grows towards +x. An island at
      // (20, 0, 0) gets 90 degrees, which is slot 3; one at (-20, 0, 0) gets -90 and is lifted to
      // 270.
      float angle = std::atan2(pos.x, pos.z) * platform::math::kRad2Deg;
      if (angle < 0) angle += 360.0f;
      const float r = std::sqrt(pos.x * pos.x + pos.z * pos.z);
      const std::string& name = p->gameObject()->name;
      // The slot is the number after the last underscore of the name. A name without a number
      // there makes stoi throw, so the naming of generated islands is part of what the tests need.
      const int slot = std::stoi(name.substr(name.rfind('_') + 1));
      // Orbits lie at 20, 40, 60 and so on, and islands stray from them by at most 5. That is a
      // quarter of the gap, so rounding finds the right orbit: a radius of 43.6 gives 1.18, hence
      // orbit 1.
      islands.push_back({p, r, angle, static_cast<int>(std::lround((r - 20.0f) / 20.0f)), slot});
    }
  }

  // Walking down from the roots finds pieces in a group, under the generator or loose in the
  // scene, so the count does not depend on where a piece was attached.
  std::vector<IslandPiece*> AllPieces() const {
    std::vector<IslandPiece*> all;
    for (GameObject* root : rt.activeScene()->GetRootGameObjects())
      for (IslandPiece* p : root->GetComponentsInChildren<IslandPiece>()) all.push_back(p);
    return all;
  }
};

LevelData Level(float mapScale, int enemy, int neutral, int logs, int food, int enemyAmount = 6) {
  LevelData l;
  l.mapScale = mapScale;
  l.enemyIslandCount = enemy;
  l.neutralIslandCount = neutral;
  l.animalLogCount = logs;
  l.foodIslandCount = food;
  l.enemyAmount = enemyAmount;
  return l;
}
}  // namespace

TEST(MapGeneratorTest, OrbitCountFollowsTheMapScale) {
  struct Case {
    float scale;
    int orbits;
  };
  // Scales past any map laid out saturate instead of overflowing the count.
  for (Case c : {Case{1.0f, 3}, Case{0.5f, 1}, Case{0.6f, 2}, Case{0.59f, 1}, Case{1.25f, 4}, Case{1.5f, 5},
                 Case{2.0f, 6}, Case{0.0f, 0}, Case{-2.0f, 0}, Case{std::nanf(""), 0}, Case{10.0f, 33},
                 Case{1e9f, MapGenerator::kMaxOrbits}, Case{INFINITY, MapGenerator::kMaxOrbits}})
    EXPECT_EQ(MapGenerator::OrbitCount(c.scale), c.orbits) << c.scale;
  EXPECT_EQ(MapGenerator::SetSlotIndexList(4), (std::vector<int>{0, 1, 2, 3}));
}

TEST(MapGeneratorTest, LayoutInvariantsHoldForManySeeds) {
  struct Case {
    const char* what;
    LevelData level;
  };
  std::vector<Case> cases = {{"the standard level", Level(1.0f, 2, 5, 3, 3)},
                             {"a wide map", Level(1.5f, 4, 7, 4, 2, 15)},
                             {"no enemies", Level(1.25f, 0, 6, 2, 1, 0)}};
  LevelData food = Level(1.0f, 2, 4, 2, 2);
  food.tutorial = "Food";
  cases.push_back({"the food tutorial", food});
  LevelData boss = Level(1.25f, 3, 5, 2, 1, 9);
  boss.bossPower = 1.0f;
  cases.push_back({"a boss level", boss});

  for (const Case& c : cases) {
    const LevelData& l = c.level;
    const int orbits = MapGenerator::OrbitCount(l.mapScale);
    // A food island brings two coin chests with it and so counts three times. The standard level
    // has 2 + 5 + 3 + 3 x 3 = 19 islands.
    const int total = l.enemyIslandCount + l.neutralIslandCount + l.animalLogCount + 3 * l.foodIslandCount;
    for (uint32_t seed = 1; seed <= 25; ++seed) {
      // Odd seeds lay the map out around a centre away from the world origin.
      Layout layout(l, seed, true, seed % 2 ? Vector3(100.0f, 0.0f, -40.0f) : Vector3(0.0f));
      const std::string where = std::string(c.what) + ", seed " + std::to_string(seed);
      ASSERT_EQ(static_cast<int>(layout.islands.size()), total) << where;
      // The generator counts this field down as it places enemy islands, so zero means that none
      // was left over.
      EXPECT_EQ(layout.gen->enemyIslandCount, 0) << where;
      EXPECT_EQ(layout.gen->_mapTransform->localScale(), Vector3(l.mapScale)) << where;
      EXPECT_EQ(static_cast<int>(layout.gen->enemyIslands.size()), l.enemyIslandCount) << where;
      // Neutral islands and animal logs end up in the same list.
      EXPECT_EQ(static_cast<int>(layout.gen->savingIslands.size()), l.neutralIslandCount + l.animalLogCount) << where;

      std::map<int, std::set<int>> slots;
      std::map<int, std::vector<float>> angles;
      int inner = 0, bosses = 0;
      for (const Placed& p : layout.islands) {
        ASSERT_GE(p.orbit, 0) << where;
        ASSERT_LT(p.orbit, orbits) << where;
        // Orbit 1 may hold radii from 35 to 45. The small extra allows for rounding in the
        // measured position.
        EXPECT_LE(std::abs(p.radius - (20.0f + 20.0f * p.orbit)), 5.0f + 1e-3f) << where;
        // Slot centres are 30 degrees apart and an island may stray 7.5 to either side. DeltaAngle
        // takes the short way round, so 355 degrees is 5 away from slot 0 and not 355.
        EXPECT_LE(std::abs(platform::math::DeltaAngle(p.angle, p.slot * 30.0f)), 7.5f + 1e-3f) << where;
        // insert reports false for a slot already taken on this orbit. The same slot number on
        // another orbit is allowed, hence one set per orbit.
        EXPECT_TRUE(slots[p.orbit].insert(p.slot).second) << where << ": two islands share slot " << p.slot;
        angles[p.orbit].push_back(p.angle);
        if (p.orbit == 0) {
          ++inner;
          EXPECT_NE(p.piece->type, Type::Enemy) << where << ": enemy island on the inner orbit";
        }
        // Each kind goes to its group; sizes by kind.
        GameObject* group = p.piece->transform()->parent()->gameObject();
        // Coin chests, food and saving islands share the second group; enemy islands alone go to
        // the first.
        EXPECT_EQ(group, p.piece->type == Type::Enemy ? layout.enemyGroup : layout.islandGroup) << where;
        if (p.piece->type == Type::Piece) {
          EXPECT_GE(p.piece->IslandScale, 0.25f);
          EXPECT_LE(p.piece->IslandScale, 0.75f);
        }
        if (p.piece->type == Type::Coin) {
          EXPECT_NEAR(platform::math::DeltaAngle(p.piece->transform()->eulerAngles().y, 145.0f), 0.0f, 0.01f);
        }
        if (p.piece->isBossIsland) ++bosses;
      }
      // Neighbouring slots are 30 degrees apart, and both islands may stray 7.5 towards each
      // other, which leaves at least 15 between any two on one orbit.
      for (auto& [orbit, list] : angles)
        for (size_t i = 0; i < list.size(); ++i)
          for (size_t k = i + 1; k < list.size(); ++k)
            EXPECT_GE(std::abs(platform::math::DeltaAngle(list[i], list[k])), 15.0f - 1e-3f) << where;
      // The food tutorial keeps the inner orbit empty; the other levels put one or two islands
      // there.
      if (l.tutorial == "Food") {
        EXPECT_EQ(inner, 0) << where;
      } else {
        EXPECT_TRUE(inner == 1 || inner == 2) << where;
      }

      // Boss island: the last enemy placed, on boss levels only.
      EXPECT_EQ(bosses, l.IsBossLevel() ? 1 : 0) << where;
      // This is whole-number division, and it gives 0 when there are no enemy islands. On the wide
      // map 15 animals on 4 islands average 3, so the size factor is 3 x 0.25 + 0.75 = 1.5 and an
      // ordinary enemy island measures 1.275 to 2.025.
      const float avg = static_cast<float>(l.enemyIslandCount ? l.enemyAmount / l.enemyIslandCount : 0);
      for (size_t i = 0; i < layout.gen->enemyIslands.size(); ++i) {
        IslandPiece* e = layout.gen->enemyIslands[i].get();
        const bool last = i + 1 == layout.gen->enemyIslands.size();
        EXPECT_EQ(e->isBossIsland, l.IsBossLevel() && last) << where;
        // The boss island has its own range and does not depend on the average.
        const float lo = e->isBossIsland ? 2.0f : 0.85f * (avg * 0.25f + 0.75f);
        const float hi = e->isBossIsland ? 2.25f : 1.35f * (avg * 0.25f + 0.75f);
        EXPECT_GE(e->IslandScale, lo - 1e-4f) << where;
        EXPECT_LE(e->IslandScale, hi + 1e-4f) << where;
      }

      // Spacing against the own group: no two island centres of one group closer than the limit.
      if (layout.cannotPlace == 0) {
        // The limits grow with the map: at scale 1.5 enemy islands keep 45 apart and the others
        // 22.5. Layouts that logged a failed placement are left out, because there an island is
        // placed even though it is too close.
        for (auto [group, spacing] : {std::pair{layout.enemyGroup, 30.0f}, std::pair{layout.islandGroup, 15.0f}}) {
          std::vector<Vector3> centres;
          for (auto* t : group->transform()->children()) centres.push_back(t->position());
          for (size_t i = 0; i < centres.size(); ++i)
            for (size_t k = i + 1; k < centres.size(); ++k)
              EXPECT_GE(platform::math::Distance(centres[i], centres[k]), spacing * l.mapScale - 1e-3f) << where;
        }
      }
    }
  }
}

TEST(MapGeneratorTest, StandardLevelSplitsTheRestOverTwoOuterOrbits) {
  // 2 enemy, 5 neutral, 3 saving, 3 food islands and 6 coin chests.
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    Layout layout(Level(1.0f, 2, 5, 3, 3), seed);
    std::map<int, int> perOrbit;
    for (const Placed& p : layout.islands) ++perOrbit[p.orbit];
    // The inner orbit takes one or two of the 19 islands. With two there, 17 remain: 8 go to orbit
    // 1 and 9 to orbit 2, so the outer orbit gets the odd one.
    const int rest = 19 - perOrbit[0];
    EXPECT_EQ(perOrbit[1], rest / 2) << seed;
    EXPECT_EQ(perOrbit[2], rest - rest / 2) << seed;
    EXPECT_EQ(layout.gen->avgEnemy, 3.0f);
  }
}

TEST(MapGeneratorTest, SmallMapLaysOutTheInnerOrbitOnly) {
  {
    // Scale 0.5 gives a single orbit, and enemy islands are kept off the inner one. They have
    // nowhere to go, so their count stays at 2 while at most two other islands are placed.
    Layout layout(Level(0.5f, 2, 5, 3, 1), 3);
    EXPECT_LE(layout.islands.size(), 2u);
    EXPECT_TRUE(layout.gen->enemyIslands.empty());
    EXPECT_EQ(layout.gen->enemyIslandCount, 2) << "enemy islands were never placed";
    for (const Placed& p : layout.islands) EXPECT_EQ(p.orbit, 0);
  }
  Layout none(Level(1.0f, 0, 2, 0, 0, 0), 3);
  // With no enemy islands the average is 0 and not the result of a division by zero.
  EXPECT_EQ(none.gen->avgEnemy, 0.0f);
}

TEST(MapGeneratorTest, CrowdedMapLogsAndStillPlacesEveryIsland) {
  // Twelve enemy islands 30 x 1.0 apart on two rings cannot all be spaced.
  LevelData crowded = Level(1.0f, 12, 0, 0, 0, 12);
  {
    // A ring has twelve slots, so the two outer rings have room for all twelve islands. What fails
    // is the distance of 30, and the generator then logs and places the island anyway.
    Layout layout(crowded, 5);
    EXPECT_GT(layout.cannotPlace, 0);
    EXPECT_EQ(layout.islands.size(), 12u);
  }
  // Without groups nothing is spaced and nothing is logged.
  Layout free(crowded, 5, false);
  // The same level and seed as above, so the missing groups alone account for the silence.
  EXPECT_EQ(free.cannotPlace, 0);
  EXPECT_EQ(free.islands.size(), 12u);
}

TEST(MapGeneratorTest, ExtraFoodIslandLandsTenUnitsAheadLeftOrRight) {
  // The level asks for no islands, so the pieces counted below all come from the SpawnFoodIsland
  // calls.
  Layout layout(Level(1.0f, 0, 0, 0, 0, 0), 1);
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    // Seeding anew before each spawn varies the direction drawn. The islands pile up in the one
    // scene, and nothing removes the earlier ones.
    platform::Random::InitState(seed);
    layout.gen->SpawnFoodIsland();
  }
  int count = 0;
  for (IslandPiece* p : layout.AllPieces()) {
    ASSERT_EQ(p->type, Type::Food);
    ++count;
    const Vector3 pos = p->transform()->position();
    // The generator stands at the world origin here, so the length of the position is the distance
    // from the map centre.
    EXPECT_NEAR(std::sqrt(pos.x * pos.x + pos.z * pos.z), 10.0f, 1e-3f);
    EXPECT_GE(pos.z, -1e-3f) << "ahead of the centre";
    EXPECT_EQ(p->transform()->parent(), layout.gen->transform()) << "not moved into a group";
  }
  EXPECT_EQ(count, 30);
}

// A case names the field that the refusal must mention. Counts are refused when huge or negative,
// and the scale when huge, zero or NaN.
TEST(MapGeneratorTest, LevelsBeyondTheLimitsAreRefusedBeforeAnythingIsBuilt) {
  struct Case {
    const char* field;
    LevelData level;
  };
  const int huge = 1'000'000'000;
  std::vector<Case> cases = {{"enemyIslandCount", Level(1.0f, huge, 0, 0, 0)},
                             {"neutralIslandCount", Level(1.0f, 0, huge, 0, 0, 0)},
                             {"animalLogCount", Level(1.0f, 0, 0, -3, 0, 0)},
                             {"foodIslandCount", Level(1.0f, 0, 0, 0, huge, 0)},
                             {"mapScale", Level(1e9f, 2, 5, 3, 3)},
                             {"mapScale", Level(0.0f, 0, 1, 0, 0, 0)},
                             {"mapScale", Level(std::nanf(""), 0, 1, 0, 0, 0)}};
  for (const Case& c : cases) {
    Layout layout(c.level, 1);
    EXPECT_TRUE(layout.islands.empty()) << c.field;
    // Empty lists show that the refusal came before any island was drawn up, not after a partial
    // layout.
    EXPECT_TRUE(layout.gen->randomList.empty() && layout.gen->coinChests.empty()) << c.field;
    // Layout has already generated once and kept its log to itself, so the level is tried again
    // under a capture that can be read here.
    LogCapture log;
    EXPECT_FALSE(layout.gen->GenerateMap(c.level)) << c.field;
    EXPECT_EQ(log.Count(platform::LogLevel::Error, c.field), 1) << c.field;
    // Position 0 means that the message starts with the quoted field name, so merely mentioning
    // the field further on is not enough.
    EXPECT_EQ(MapGenerator::LayoutProblem(c.level).find(std::string("\"") + c.field + "\""), 0u) << c.field;
  }
  // The largest map and counts a record may hold still lay out.
  Layout widest(Level(MapGenerator::kMaxMapScale, 100, 100, 100, 0, 1000), 1, false);
  // With no food islands there are no chests, so the three counts of 100 add up to 300.
  EXPECT_EQ(widest.islands.size(), 300u);
}

TEST(LevelGeneratorTest, LevelThatCannotStartFailsTheRun) {
  auto level = std::make_shared<LevelData>(Level(1.0f, 2, 5, 3, 3));
  level->levelName = "Level 9";
  // The map counts are those of the standard level; the number of animals is the one value out of
  // range.
  level->enemyAmount = 1'000'000'000;
  // The same setup is called directly first and then handed to the app. The level is held by
  // shared pointer, so it outlives both uses.
  auto install = [level](const platform::AppOptions&, std::string&) {
    content::BuildIslandTemplates();
    platform::SceneManager::SetSceneBuilder([level] {
      auto* gen = GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
      gen->levelData = level;
      gen->_mapGenerator = GameObject::Create("MapGenerator")->AddComponent<MapGenerator>();
      // One template is enough, because the level is refused before any island is placed.
      gen->_mapGenerator->_enemyIsland =
          platform::Templates::Find(content::kEnemyIslandTemplate)->GetComponent<IslandPiece>();
    });
    platform::SceneManager::LoadFirstScene();
    return 0;
  };
  {
    // In the scene: nothing is handed out or laid out, and the run is marked failed.
    platform::Runtime rt;
    std::string error;
    install({}, error);
    rt.Step();
    LevelGenerator* gen = LevelGenerator::Instance.get();
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(gen->enemyAnimalList.empty());
    EXPECT_TRUE(gen->_mapGenerator->enemyIslands.empty());
    EXPECT_TRUE(platform::Application::quitRequested());
    const std::string& failure = platform::Application::failure();
    EXPECT_NE(failure.find("level \"Level 9\" cannot start"), std::string::npos) << failure;
    EXPECT_NE(failure.find("\"enemyAmount\""), std::string::npos) << failure;
  }
  // Through the app: the run exits with status 1.
  std::vector<std::string> args = {"arkisles", "--headless", "--frames", "5"};
  // RunApp takes plain character pointers, which point into the strings of args. That list must
  // not change until the call has returned.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // The headless setting is process-wide and the run is started with that option, so the old value
  // is kept and put back afterwards.
  const bool headless = platform::Application::isHeadless();
  EXPECT_EQ(platform::RunApp(static_cast<int>(argv.size()), argv.data(), install), 1);
  platform::Application::SetHeadless(headless);
  // The failed run leaves a quit request behind, which would otherwise reach the tests that
  // follow.
  platform::Application::ResetQuit();
}
