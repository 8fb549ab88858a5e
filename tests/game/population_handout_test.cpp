// How the level generator hands out animals: the enemy shares, the rescue order over logs and
// neutral islands, the starting herd's spots, the boss, and the factory's placement rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animals/BaseAnimal.h"
#include "content/data/DesignDataLoader.h"
#include "designdata/LevelData.h"
#include "generation/LevelGenerator.h"
#include "generation/MapGenerator.h"
#include "islands/IslandControl.h"
#include "islands/IslandSave.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/ContentFixture.h"

namespace {

using game::BaseAnimal;
using game::IslandBase;
using game::LevelGenerator;
using platform::Vector3;
using testing_support::ContentFixture;
using testing_support::ContentOptions;

// Two kinds of check live here. The share, list and annulus tests call static LevelGenerator
// functions with hand-made input, while the rest build a ContentFixture, step it, and count the
// animals under each island's spawnParent. Level records have to be edited before the fixture is
// constructed from them. The animals appear during the first Step, so a test can still change the
// generator between construction and that step. The singletons are read after the status
// assertion.
std::shared_ptr<game::GoogleDataSync> Records() { return ContentFixture::ShippedRecords(); }

// A null transform gives an empty list, so callers can go straight to their size checks.
std::vector<BaseAnimal*> AnimalsUnder(platform::Transform* t) {
  return t ? t->gameObject()->GetComponentsInChildren<BaseAnimal>(true) : std::vector<BaseAnimal*>{};
}

// The boss set-up shows the animal's boss effect, which no other animal shows.
bool IsBoss(const BaseAnimal* animal) { return animal->bossFX && animal->bossFX->activeSelf(); }

// Height is left out on purpose of the measure: a swimmer at y = -2 is as far from the island as
// one at y = 0 with the same x and z.
float GroundDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// Each island gets amount / islands, then whatever the list still holds is dealt one by one from
// island 0. For 7 over 3 that is 2 each plus one more for the first: 3, 2, 2. For amount 3, list
// 5, two islands, the base is 1 each and the remaining three go to islands 0, 1, 0, giving 3, 2.
// With no islands the result is empty instead of a division by zero.
TEST(PopulationShares, EnemySharesGiveTheBaseShareThenTheLeftoverFromTheFirstIsland) {
  struct Case {
    int amount, listLength, islands;
    std::vector<int> shares;
  };
  const Case cases[] = {
      {7, 7, 3, {3, 2, 2}},
      {2, 2, 3, {1, 1, 0}},
      {6, 6, 2, {3, 3}},
      {0, 0, 2, {0, 0}},
      // A list longer than the amount (a share of at least one per species) still goes out whole.
      {3, 5, 2, {3, 2}},
      // The leftover wraps round to the first island again.
      {1, 5, 2, {3, 2}},
      {5, 5, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelGenerator::EnemyShares(c.amount, c.listLength, c.islands), c.shares)
        << c.amount << " over " << c.islands << " (list " << c.listLength << ")";
}

// A pass walks the entries in order and adds each enabled species as many times as the share, at
// least once, until the amount is reached. Two species and amount 5 give a share of 2, so PP, WW
// and then a single P as the list is cut at five. An amount of zero or below, or a list with
// nothing enabled, has to end with an empty result and not keep looping.
TEST(PopulationShares, EnabledSpeciesTakeTurnsInListOrderWithAShareOverEveryEntry) {
  // Only the name is set, because the built lists are compared by name alone.
  auto species = [](const char* name) {
    auto c = std::make_shared<game::CreatureData>();
    c->creatureName = name;
    return c;
  };
  auto pig = species("Pig"), wolf = species("Wolf"), off = species("Off");
  using Entry = game::LevelData::AnimalList;
  // One letter per animal turns a list into a readable string, which works only while the test
  // species start with different letters.
  auto names = [](const std::vector<std::shared_ptr<game::CreatureData>>& list) {
    std::string out;
    for (const auto& c : list) out += c->creatureName.substr(0, 1);
    return out;
  };
  // 19 entries, two enabled: the share is 40 / 19 = 2, counted over every entry.
  std::vector<Entry> nineteen(19, Entry{off, 0, 0.0f});
  // The pig sits before the wolf, and the seventeen disabled entries around them still enlarge the
  // divisor.
  nineteen[3] = Entry{pig, 0, 1.0f};
  nineteen[11] = Entry{wolf, 0, 1.0f};
  struct Case {
    std::vector<Entry> list;
    int amount;
    std::string expected;
  };
  const Case cases[] = {
      {nineteen, 5, "PWPWP"},                              // share 5 / 19 -> 1: turns
      {{{pig, 0, 1.0f}, {wolf, 0, 1.0f}}, 5, "PPWWP"},     // share 5 / 2 = 2
      {{{off, 0, 0.0f}, {wolf, 0, 1.0f}, {pig, 0, 1.0f}}, 4, "WPWP"},  // 4 / 3 -> 1
      {nineteen, 40, "PPWWPPWW"},  // the first two passes of twenty
      {{{pig, 0, 1.0f}, {wolf, 0, 1.0f}}, 0, ""},
      {{{pig, 0, 1.0f}, {wolf, 0, 1.0f}}, -1, ""},
      {{{off, 0, 0.0f}}, 3, ""},
  };
  for (const Case& c : cases) {
    std::string got = names(LevelGenerator::BuildAnimalList(c.list, c.amount));
    // The long case is checked by its total and its first eight letters, which are two passes of
    // PPWW.
    if (c.amount == 40) {
      ASSERT_EQ(got.size(), 40u);
      EXPECT_EQ(got.substr(0, 8), c.expected) << "two in a row each, per pass";
    } else {
      EXPECT_EQ(got, c.expected) << c.amount;
    }
  }
}

TEST(PopulationShares, PointsInTheAnnulusStayBetweenTheRadii) {
  // A fixed seed makes the draws repeatable, so the range checks below cannot pass on one run and
  // fail on the next.
  platform::Random::InitState(3);
  // The starting values lie far outside the ring, so the first sample replaces both.
  float nearest = 1e9f, farthest = 0.0f;
  // With points spread evenly by area, the band from 8.5 to 9 holds (81 - 72.25) / (182.25 -
  // 72.25), about 8% of them. 2000 draws are therefore ample to reach both edge bands.
  for (int i = 0; i < 2000; ++i) {
    const float d = glm::length(LevelGenerator::RandomPointInAnnulus(8.5f, 13.5f));
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  // The small margin allows for float rounding in the length.
  EXPECT_GE(nearest, 8.5f - 1e-4f);
  EXPECT_LE(farthest, 13.5f + 1e-4f);
  // Uniform in the disc, so both ends of the ring are reached.
  EXPECT_LT(nearest, 9.0f);
  EXPECT_GT(farthest, 13.0f);
}

// Level 1 reshaped: three logs, five neutral islands, rescue animals as given.
class RescueHandOut : public ::testing::TestWithParam<int> {};

TEST_P(RescueHandOut, LogsFirstThenNeutralIslandsInListOrderWhileAnimalsLast) {
  const int allyAmount = GetParam();
  ContentOptions o;
  o.records = Records();
  ASSERT_NE(o.records, nullptr);
  auto& level = *o.records->levelDatas[0];
  level.animalLogCount = 3;
  level.neutralIslandCount = 5;
  level.allyAmount = allyAmount;
  ContentFixture game(o);
  ASSERT_EQ(game.status(), 0) << game.error();
  game.Step();

  auto* generator = LevelGenerator::Instance.get();
  ASSERT_NE(generator, nullptr);
  ASSERT_EQ(static_cast<int>(generator->savingAnimalList.size()), allyAmount);
  // neutralSeen counts neutral islands alone, so the recorded positions do not depend on how logs
  // and neutral islands are mixed in savingIslands.
  int logs = 0, neutralSeen = 0;
  std::vector<int> neutralWithAnimal;
  for (const auto& island : generator->_mapGenerator->savingIslands) {
    const auto animals = AnimalsUnder(island->spawnParent.get());
    if (island->type == IslandBase::IslandType::Saving) {
      ++logs;
      ASSERT_EQ(animals.size(), 1u) << "log " << logs;
      auto* record = island->gameObject()->GetComponent<game::IslandSave>();
      ASSERT_NE(record, nullptr) << "the log is its own rescue record";
      EXPECT_EQ(record->CreatureTransform.get(), animals[0]);
      EXPECT_EQ(animals[0]->type, BaseAnimal::Type::Ally);
    } else if (island->type == IslandBase::IslandType::Piece) {
      if (!animals.empty()) {
        neutralWithAnimal.push_back(neutralSeen);
        ASSERT_EQ(animals.size(), 1u);
        EXPECT_EQ(island->spawnParent->gameObject()->tag, "helpCreature");
        // On a neutral island the rescue record and the tag sit on spawnParent, whereas a log
        // carries the record on its own object.
        auto* marker = island->spawnParent->gameObject()->GetComponent<game::IslandSave>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->CreatureTransform.get(), animals[0]);
        EXPECT_NEAR(animals[0]->transform()->localPosition().x, 0.0f, 1e-5f);
      }
      ++neutralSeen;
    }
  }
  EXPECT_EQ(logs, 3);
  EXPECT_EQ(neutralSeen, 5);
  // The filled neutral islands must be the first ones without a gap. With 6 animals and 3 logs the
  // list is 0, 1, 2; with 3 animals the loop does not run and no neutral island may hold one.
  std::vector<int> expected;
  for (int i = 0; i < allyAmount - 3; ++i) expected.push_back(i);
  EXPECT_EQ(neutralWithAnimal, expected);
}

// Against three logs these amounts leave 0, 1 and 3 animals for the five neutral islands, so some
// neutral islands stay empty in every case.
INSTANTIATE_TEST_SUITE_P(AllyAmounts, RescueHandOut, ::testing::Values(3, 4, 6));

TEST(PopulationStart, OneStartingAnimalStandsOnTheSpawnPointAndMoreSpreadWithinTheIsland) {
  for (int amount : {1, 3}) {
    ContentOptions o;
    o.records = Records();
    ASSERT_NE(o.records, nullptr);
    o.records->levelDatas[0]->startAnimalAmount = amount;
    ContentFixture game(o);
    ASSERT_EQ(game.status(), 0) << game.error();
    game.Step();
    auto* main = game::IslandControl::Instance.get();
    ASSERT_NE(main, nullptr);
    const auto herd = AnimalsUnder(main->spawnParent.get());
    ASSERT_EQ(static_cast<int>(herd.size()), amount);
    const Vector3 spawn = main->spawnParent->position();
    for (BaseAnimal* animal : herd) {
      // One animal must stand on the point itself. Several may lie up to 4.5 units away per unit
      // of IslandScale, so the limit grows with the island.
      const float d = GroundDistance(animal->transform()->position(), spawn);
      if (amount == 1) EXPECT_LT(d, 1e-4f);
      else EXPECT_LE(d, 4.5f * main->IslandScale + 1e-4f);
      EXPECT_EQ(animal->type, BaseAnimal::Type::Ally);
      EXPECT_EQ(animal->creatureData->creatureName, "Chicken");
      // A missing model reads as layer -1, which fails the comparison without dereferencing null.
      EXPECT_EQ(animal->_animalObject ? animal->_animalObject->layer : -1, 8);
    }
    EXPECT_EQ(LevelGenerator::Instance->startingAnimalData->creatureName, "Chicken");
  }
}

// The last argument of AddNewAnimal picks the behaviour: false adds a random offset around the
// position, true keeps it exact.
TEST(PopulationStart, NewAnimalsStandWithinThreeUnitsOrExactlyWhereAsked) {
  ContentFixture game;
  ASSERT_EQ(game.status(), 0) << game.error();
  game.Step();
  auto* generator = LevelGenerator::Instance.get();
  ASSERT_NE(generator, nullptr);
  const Vector3 at{4.0f, 0.0f, -2.0f};
  // A single random offset may happen to be tiny, so it is enough that one of the twenty exceeds
  // 0.1.
  bool spread = false;
  for (int i = 0; i < 20; ++i) {
    BaseAnimal* loose = generator->AddNewAnimal(generator->startingAnimalData, at, false);
    ASSERT_NE(loose, nullptr);
    const float d = GroundDistance(loose->transform()->position(), at);
    EXPECT_LE(d, 3.0f + 1e-4f);
    spread = spread || d > 0.1f;
    // The position is given in world space, yet the animal still becomes a child of the main
    // island's spawnParent.
    EXPECT_EQ(loose->transform()->parent(), game::IslandControl::Instance->spawnParent.get());
  }
  EXPECT_TRUE(spread) << "the offset never moved the animal";
  BaseAnimal* exact = generator->AddNewAnimal(generator->startingAnimalData, at, true);
  ASSERT_NE(exact, nullptr);
  EXPECT_LT(GroundDistance(exact->transform()->position(), at), 1e-4f);
}

TEST(PopulationEnemies, EnemiesFillTheirSharesAndTheBossNeedsItsSpeciesInTheEnemyList) {
  // Level 5 is a boss level; its boss is placed once, on the boss island, on top of the shares.
  for (bool bossListed : {true, false}) {
    ContentOptions o;
    o.level = 5;
    o.records = Records();
    ASSERT_NE(o.records, nullptr);
    // Levels count from 1 and levelDatas from 0, so level 5 is entry 4.
    auto& level = *o.records->levelDatas[4];
    ASSERT_TRUE(level.IsBossLevel());
    // Only the name changes; bossPower stays, so the level still counts as a boss level and just
    // the species lookup comes up empty.
    if (!bossListed) level.boss = "NoSuchSpecies";
    ContentFixture game(o);
    ASSERT_EQ(game.status(), 0) << game.error();
    game.Step();
    auto* generator = LevelGenerator::Instance.get();
    const auto& islands = generator->_mapGenerator->enemyIslands;
    // The expected shares use the length of the generator's own list, because that length, and not
    // only enemyAmount, decides how many animals go out.
    const auto shares = LevelGenerator::EnemyShares(level.enemyAmount,
                                                    static_cast<int>(generator->enemyAnimalList.size()),
                                                    static_cast<int>(islands.size()));
    int bosses = 0;
    for (size_t i = 0; i < islands.size(); ++i) {
      // Bosses are counted apart from the plain enemies, since a boss comes on top of its island's
      // share.
      int plain = 0;
      for (BaseAnimal* animal : AnimalsUnder(islands[i]->spawnParent.get())) {
        EXPECT_EQ(animal->type, BaseAnimal::Type::Enemy);
        if (IsBoss(animal)) {
          ++bosses;
          EXPECT_TRUE(islands[i]->isBossIsland);
          EXPECT_EQ(animal->creatureData->creatureName, level.boss);
        } else {
          ++plain;
        }
      }
      EXPECT_EQ(plain, shares[i]) << "enemy island " << i;
    }
    EXPECT_EQ(bosses, bossListed ? 1 : 0);
  }
}

TEST(PopulationErrors, EnemiesWithoutAnEnemyIslandAndSpeciesWithoutATemplateAreSkippedWithOneLine) {
  {
    ContentOptions o;
    o.records = Records();
    ASSERT_NE(o.records, nullptr);
    o.records->levelDatas[0]->enemyIslandCount = 0;
    o.records->levelDatas[0]->islandToPassLevelAmount = 0;
    ContentFixture game(o);
    ASSERT_EQ(game.status(), 0) << game.error();
    platform::LogCapture log;
    // Several steps with an expected count of exactly one show that the warning is not repeated on
    // each frame.
    game.Step(3);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "no enemy island was placed"), 1);
    EXPECT_TRUE(log.Contains("Level 1"));
    EXPECT_EQ(platform::Application::failure(), "");
  }
  {
    ContentFixture game;
    ASSERT_EQ(game.status(), 0) << game.error();
    // Chicken, the only species of level 1, is a close-combat one.
    LevelGenerator::Instance->_meleeTemplate = nullptr;
    // The template is cleared and the capture opened before the first Step, which is when the
    // species is needed and the warning is written.
    platform::LogCapture log;
    game.Step();
    // At least one line is asked for, not exactly one, while the checks below look at the effect:
    // no herd and no starting species.
    EXPECT_GE(log.Count(platform::LogLevel::Warning, "species \"Chicken\" is skipped"), 1);
    EXPECT_TRUE(log.Contains("attack type Melee"));
    EXPECT_TRUE(AnimalsUnder(game::IslandControl::Instance->spawnParent.get()).empty());
    EXPECT_EQ(LevelGenerator::Instance->startingAnimalData, nullptr);
  }
}

TEST(PopulationStart, AnAnimalWithoutALogSwimsInARingAroundTheMainIsland) {
  ContentFixture game;
  ASSERT_EQ(game.status(), 0) << game.error();
  game.Step();
  auto* generator = LevelGenerator::Instance.get();
  auto* main = game::IslandControl::Instance.get();
  ASSERT_TRUE(generator && main);
  // At scale 1 this is 5.5, so the ring runs from 8.5 to 13.5, the same radii the annulus test
  // uses.
  const float a = main->IslandScale * 5.5f;
  for (int i = 0; i < 10; ++i) {
    // A null island in place of a log selects the placement in open water.
    BaseAnimal* swimmer = generator->SpawnSavingAnimal(generator->startingAnimalData, nullptr);
    ASSERT_NE(swimmer, nullptr);
    const Vector3 p = swimmer->transform()->position();
    const float d = GroundDistance(p, main->transform()->position());
    EXPECT_GE(d, a + 3.0f - 1e-3f);
    EXPECT_LE(d, a + 8.0f + 1e-3f);
    EXPECT_FLOAT_EQ(p.y, -2.0f);
    // Without a parent the swimmer is not carried along when the main island moves.
    EXPECT_EQ(swimmer->transform()->parent(), nullptr);
    EXPECT_EQ(swimmer->gameObject()->tag, "helpCreature");
    EXPECT_EQ(swimmer->type, BaseAnimal::Type::Ally);
    ASSERT_TRUE(swimmer->waterRippleFX);
    EXPECT_TRUE(swimmer->waterRippleFX->activeSelf());
    // It faces the map centre.
    const Vector3 toCentre = glm::normalize(Vector3{-p.x, 0.0f, -p.z});
    // For unit vectors a dot product above 0.99 means an angle of less than about 8 degrees.
    EXPECT_GT(glm::dot(swimmer->transform()->forward(), toCentre), 0.99f);
  }
}
