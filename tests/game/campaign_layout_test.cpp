// Every shipped level laid out through the game scene, for many seeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>


#include "animals/Bullet.h"
#include "content/GameScene.h"
#include "content/data/DesignDataLoader.h"
#include "content/islands/IslandTemplates.h"
#include "content/look/IslandLooks.h"
#include "generation/MapGenerator.h"
#include "islands/IslandPiece.h"
#include "levelflow/LevelController.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "support/ContentFixture.h"

namespace {
// A layout under the address sanitizer costs many times more; there fewer seeds still walk
// every level through the whole set-up.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSeeds = 10;
#else
constexpr uint32_t kSeeds = 200;
#endif

class CampaignLayoutTest : public ::testing::Test {
 protected:
  // The shipped records, read once for the suite; each layout gets a copy of its own.
  static void SetUpTestSuite() { records_ = content::LoadDesignData(content::ShippedDataFolder(), loadError_); }
  static void TearDownTestSuite() { records_.reset(); }

  void SetUp() override { ASSERT_NE(records_, nullptr) << loadError_; }
  void TearDown() override { std::filesystem::remove_all(DataDir()); }

  // One data folder for the many layouts of a test.
  static std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("ark_campaign_" + std::to_string(::getpid()));
  }

  // Lays out `level` with `seed` in the game as the app installs it; returns the "Cannot place
  // island" count.
  static int LayOut(int level, uint32_t seed, platform::Json* snapshot = nullptr) {
    testing_support::ContentOptions o;
    o.level = level;
    o.seed = seed;
    o.records = content::CopyDesignData(*records_);
    o.dataDir = DataDir();
    testing_support::ContentFixture game(o);
    EXPECT_EQ(game.status(), 0) << game.error();
    platform::LogCapture log;
    game.Step();
    EXPECT_EQ(platform::Application::failure(), "") << "level " << level;
    if (snapshot) *snapshot = platform::SceneSnapshot();
    return log.Count(platform::LogLevel::Warning, "Cannot place island");
  }

  static std::shared_ptr<game::GoogleDataSync> records_;
  static std::string loadError_;
};

std::shared_ptr<game::GoogleDataSync> CampaignLayoutTest::records_;
std::string CampaignLayoutTest::loadError_;
}  // namespace

// One test per level, so the runner lays the campaign out in parallel.
class CampaignLevelLayoutTest : public CampaignLayoutTest, public ::testing::WithParamInterface<int> {};

// The layout re-picks a crowded spot 50 times and then places the island anyway, logging it: a
// rare draw that misses every time is part of the rule (a level of 22 islands on 5 orbits meets
// one in a couple of hundred seeds). A level that logs it for more than 1 % of the seeds is too
// crowded for its map.
TEST_P(CampaignLevelLayoutTest, FindsRoomForEveryIsland) {
  const int level = GetParam();
  if (level > static_cast<int>(records_->levelDatas.size())) GTEST_SKIP() << "the campaign has fewer levels";
  int crowded = 0;  // seeds that logged "Cannot place island"
  for (uint32_t seed = 1; seed <= kSeeds; ++seed)
    if (LayOut(level, seed) > 0) ++crowded;
  EXPECT_LE(crowded * 100, static_cast<int>(kSeeds))
      << records_->levelDatas[static_cast<size_t>(level - 1)]->levelName << ": \"Cannot place island\" with "
      << crowded << " of " << kSeeds << " seeds";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CampaignLevelLayoutTest, ::testing::Range(1, 33));

TEST_F(CampaignLayoutTest, SnapshotShowsTheLevelAndItsIslands) {
  platform::Json snap;
  LayOut(5, 3, &snap);
  const platform::Json& level = snap["levelData"];
  ASSERT_TRUE(level.is_object()) << snap.dump().substr(0, 400);
  EXPECT_EQ(level["levelName"], "Level 5");
  EXPECT_EQ(level["currentLevel"], 5);
  EXPECT_TRUE(level["isBossLevel"].get<bool>());
  EXPECT_GT(level["bossPower"].get<float>(), 0.0f);
  std::map<std::string, int> kinds;
  int bosses = 0;
  for (const platform::Json& o : snap["objects"]) {
    // A floating log is its own rescue record; the records on animal spots are not islands.
    const platform::Json& c = o["components"];
    const bool log = c.contains("IslandSave") && c["IslandSave"]["type"] == "Saving";
    if (!c.contains("IslandPiece") && !log) continue;
    const platform::Json& piece = log ? c["IslandSave"] : c["IslandPiece"];
    ++kinds[piece["type"].get<std::string>()];
    bosses += piece["isBossIsland"].get<bool>() ? 1 : 0;
    EXPECT_GT(piece["IslandScale"].get<float>(), 0.0f);
  }
  EXPECT_EQ(kinds["Enemy"], level["enemyIslandCount"].get<int>());
  EXPECT_EQ(kinds["Piece"], level["neutralIslandCount"].get<int>());
  EXPECT_EQ(kinds["Saving"], level["animalLogCount"].get<int>());
  EXPECT_EQ(kinds["Food"], level["foodIslandCount"].get<int>());
  EXPECT_EQ(kinds["Coin"], 2 * level["foodIslandCount"].get<int>());
  EXPECT_EQ(bosses, 1);
  // The flow manager took its counters from the record and the absorb share from the settings.
  int managers = 0;
  for (const platform::Json& o : snap["objects"]) {
    if (!o["components"].contains("IslandManager")) continue;
    ++managers;
    const platform::Json& manager = o["components"]["IslandManager"];
    EXPECT_EQ(manager["islandToPassLevelAmount"], level["islandToPassLevelAmount"]);
    EXPECT_EQ(manager["_maxEnemyIslandCount"], level["islandToPassLevelAmount"]);
    EXPECT_FLOAT_EQ(manager["smallIslandAbsorbSize"].get<float>(), 0.4f);
  }
  EXPECT_EQ(managers, 1);
}

TEST_F(CampaignLayoutTest, SetupResolvesProjectilesToTheirTemplates) {
  platform::Runtime rt;
  std::string error;
  ASSERT_TRUE(content::SetupGameContent(platform::AppOptions{}, error)) << error;
  auto data = content::ShippedData();
  for (const auto& c : data->creatureDatas) {
    if (c->bullet.name.empty()) {
      EXPECT_FALSE(c->bullet) << c->creatureName;
      continue;
    }
    ASSERT_TRUE(c->bullet) << c->creatureName;
    EXPECT_EQ(c->bullet->bulletData, data->FindBullet(c->bullet.name)) << c->creatureName;
    EXPECT_FALSE(c->bullet->gameObject()->activeInHierarchy()) << "a template, outside the scene";
  }
}
