// Every shipped level populated through the game scene: the animals on the main island, the
// logs, the neutral islands and the enemy islands add up to the level record's amounts.
#include <gtest/gtest.h>

#include <algorithm>

#include "animals/BaseAnimal.h"
#include "content/data/DesignDataLoader.h"
#include "generation/LevelGenerator.h"
#include "generation/MapGenerator.h"
#include "islands/IslandControl.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Log.h"
#include "support/ContentFixture.h"

namespace {

using game::BaseAnimal;
using game::IslandBase;
using testing_support::ContentFixture;
using testing_support::ContentOptions;

// Runs the whole set of design records through the scene, one fixture per level, and compares the
// counted animals with amounts worked out from the records. The data is loaded once and kept as
// the reference, while each fixture gets its own copy. All counts are taken after a single step,
// because later play could move or remove animals. The expected numbers come from the record's
// lists and amounts combined with the islands the map generator really placed.
int AnimalsUnder(platform::Transform* t) {
  return t ? static_cast<int>(t->gameObject()->GetComponentsInChildren<BaseAnimal>(true).size()) : 0;
}

// A positive weight means enabled. Callers only ask whether the result is above zero, since ally
// and enemy amounts are totals and not amounts per species.
int EnabledEntries(const std::vector<game::LevelData::AnimalList>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.weight > 0.0f; }));
}

}  // namespace

TEST(PopulationLevels, EveryLevelPlacesTheAnimalsItsRecordAsksFor) {
  std::string error;
  auto shipped = content::LoadDesignData(content::ShippedDataFolder(), error);
  ASSERT_NE(shipped, nullptr) << error;
  const int levels = static_cast<int>(shipped->levelDatas.size());
  ASSERT_GT(levels, 0);
  for (int n = 1; n <= levels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    ContentOptions o;
    o.level = n;
    // Each level gets its own repeatable seed, 101 for level 1, so a failure can be reproduced by
    // itself.
    o.seed = 100u + static_cast<uint32_t>(n);
    o.records = content::CopyDesignData(*shipped);
    ContentFixture game(o);
    ASSERT_EQ(game.status(), 0) << game.error();
    platform::LogCapture log;
    game.Step();
    ASSERT_EQ(platform::Application::failure(), "");
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "is skipped"), 0);
    const game::LevelData& level = *shipped->levelDatas[static_cast<size_t>(n - 1)];

    auto* generator = game::LevelGenerator::Instance.get();
    ASSERT_NE(generator, nullptr);
    auto* main = game::IslandControl::Instance.get();
    ASSERT_NE(main, nullptr);
    int starting = 0;
    // Here the amount applies per enabled species: two entries of weight 1 with an amount of 3
    // give 6 animals.
    for (const auto& entry : level.startAnimalList) starting += entry.weight == 1.0f ? level.startAnimalAmount : 0;
    EXPECT_EQ(AnimalsUnder(main->spawnParent.get()), starting);
    EXPECT_EQ(main->animalsCount(), starting);

    int onLogs = 0, onNeutral = 0, logs = 0, neutral = 0;
    for (const auto& island : generator->_mapGenerator->savingIslands) {
      const int count = AnimalsUnder(island->spawnParent.get());
      EXPECT_LE(count, 1);
      if (island->type == IslandBase::IslandType::Saving) ++logs, onLogs += count;
      else ++neutral, onNeutral += count;
    }
    // With no enabled species nothing can be rescued, whatever the amount says.
    const int rescue = EnabledEntries(level.allyList) > 0 ? level.allyAmount : 0;
    // Logs fill up first and the rest moves on. Five animals with three logs and one neutral
    // island give 3 and 1, and the fifth has no place.
    EXPECT_EQ(onLogs, std::min(rescue, logs));
    EXPECT_EQ(onNeutral, std::min(std::max(rescue - logs, 0), neutral));

    int enemies = 0, bosses = 0;
    for (const auto& island : generator->_mapGenerator->enemyIslands)
      for (BaseAnimal* animal : island->spawnParent->gameObject()->GetComponentsInChildren<BaseAnimal>(true)) {
        EXPECT_EQ(animal->type, BaseAnimal::Type::Enemy);
        if (animal->bossFX && animal->bossFX->activeSelf()) ++bosses;
        else ++enemies;
      }
    EXPECT_EQ(enemies, EnabledEntries(level.enemyList) > 0 ? level.enemyAmount : 0);
    bool bossListed = false;
    for (const auto& entry : level.enemyList) bossListed = bossListed || (entry.animalData && entry.animalData->creatureName == level.boss);
    EXPECT_EQ(bosses, level.IsBossLevel() && bossListed ? 1 : 0);
    // The boss count above accepts zero when the boss is unlisted, so this separate check is what
    // makes such a record fail.
    if (level.IsBossLevel()) {
      EXPECT_TRUE(bossListed) << "boss \"" << level.boss << "\" is not in the enemy list";
    }

    // One target indicator per enemy island.
    EXPECT_EQ(game::Screens().indicatedIslands.size(), generator->_mapGenerator->enemyIslands.size());
  }
}
