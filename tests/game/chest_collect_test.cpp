// Coin chests: the amount from the level, collection by the main island's contact and by the
// timed self-collection, each paid once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "content/islands/Chests.h"
#include "economy/UserData.h"
#include "island_fixture.h"
#include "islands/CoinChest.h"
#include "levelflow/LevelController.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Graphic.h"

using game::CoinChest;
using game::UserData;
using platform::KeyValueStore;
using platform::Vector3;

namespace {

// Runs chests in a simulated island scene and checks the payout in the stored savedGold and, where
// contact is involved, in UserData's goldGain. A test builds the scene for a level, places chests
// out of the island's reach and steps at least one frame before reading coinAmount. The collection
// tests then move the chest to the origin, start its self-collection, or do both, and step on
// until it is gone. SetUp's emptied folder and zeroed gold let the final balance be compared
// directly with the amount.
class ChestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, hence the removal before and after.
    dir_ = std::filesystem::temp_directory_path() / ("ark_chest_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    platform::DataFolder::SetOverride(dir_.string());
    KeyValueStore::DeleteAll();
    KeyValueStore::SetInt("savedGold", 0);
  }
  void TearDown() override {
    // The controller belonged to the scene, a local of the test body that is already gone here, so
    // the static must not carry over.
    game::LevelController::Instance = nullptr;
    platform::DataFolder::SetOverride("");
    std::filesystem::remove_all(dir_);
  }

  // The islands' scene with a gold store and a level controller at `level` (inactive: it runs
  // no level flow).
  std::unique_ptr<island_test::IslandScene> Scene(int level) {
    auto scene = std::make_unique<island_test::IslandScene>(1.0f, [level] {
      platform::GameObject* lc = platform::GameObject::Create("LevelController");
      // Comes before AddComponent, so the controller is never added to an active object; Instance
      // is therefore set by hand.
      lc->SetActive(false);
      auto* controller = lc->AddComponent<game::LevelController>();
      controller->currentLevel = level;
      game::LevelController::Instance = controller;
      auto* store = platform::GameObject::Create("UserData")->AddComponent<UserData>();
      store->tmp_gold = platform::GameObject::Create("GoldAmount")->AddComponent<platform::Text>();
    });
    scene->rt.Step();
    return scene;
  }

  CoinChest* ChestAt(const Vector3& pos) {
    CoinChest* chest = content::BuildCoinChest(nullptr);
    chest->transform()->position(pos);
    return chest;
  }

  std::filesystem::path dir_;
};

constexpr Vector3 kFar{40.0f, 0.0f, 0.0f};

TEST_F(ChestTest, AmountIsLevelPlusUpToFourPlusTen) {
  for (int level : {1, 3}) {
    auto s = Scene(level);
    std::vector<CoinChest*> chests;
    // Spaced 6 apart along z, from 0 to 138. With 24 draws, equal amounts throughout are very
    // unlikely, which the last check relies on.
    for (int i = 0; i < 24; ++i) chests.push_back(ChestAt(kFar + Vector3{0.0f, 0.0f, 6.0f * i}));
    s->rt.Step();
    int lowest = 1000, highest = -1;
    for (CoinChest* c : chests) {
      lowest = std::min(lowest, c->coinAmount);
      highest = std::max(highest, c->coinAmount);
    }
    EXPECT_GE(lowest, level + 10) << "level " << level;
    EXPECT_LE(highest, level + 15) << "level " << level;  // + 15 when the draw is exactly 1
    EXPECT_LT(lowest, highest) << "the random part varies";
  }
}

TEST_F(ChestTest, MainIslandContactCollectsAtOnce) {
  auto s = Scene(2);
  CoinChest* chest = ChestAt(kFar);
  platform::Ref<CoinChest> ref = chest;
  s->rt.StepFrames(3);
  // Copied now, because the chest may not be read once it has been collected.
  const int amount = chest->coinAmount;
  ASSERT_GT(amount, 0);
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 0);

  chest->transform()->position(Vector3{0.0f});
  s->rt.StepFrames(2);
  EXPECT_FALSE(ref) << "the chest goes once collected";
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), amount);
  EXPECT_EQ(UserData::Instance->goldGain, amount);
}

TEST_F(ChestTest, AutoCollectWaitsHalfASecond) {
  auto s = Scene(1);
  CoinChest* chest = ChestAt(kFar);
  platform::Ref<CoinChest> ref = chest;
  s->rt.Step();
  const int amount = chest->coinAmount;
  chest->AutoCollectChest();
  s->rt.StepFrames(28);  // 0.47 s
  EXPECT_TRUE(ref);
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 0);
  // 32 frames in total, 0.53 s, just past the wait.
  s->rt.StepFrames(4);
  EXPECT_FALSE(ref);
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), amount);
}

TEST_F(ChestTest, ContactDuringTheWaitPaysOnce) {
  auto s = Scene(1);
  platform::GameObject* reward = platform::Instantiate(content::RewardChestTemplate(), kFar,
                                                       platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
  platform::Ref<platform::GameObject> ref = reward;
  auto* chest = reward->GetComponent<CoinChest>();
  ASSERT_NE(chest, nullptr);
  s->rt.Step();
  const int amount = chest->coinAmount;
  chest->AutoCollectChest();
  // 0.17 s in, so the timed collection is still pending when the contact comes.
  s->rt.StepFrames(10);
  reward->transform()->position(Vector3{0.0f});
  s->rt.StepFrames(2);
  EXPECT_FALSE(ref) << "the reward chest's own object goes";
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), amount);
  // Runs well past the end of the half second; a second payment would double the balance.
  s->rt.StepFrames(60);
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), amount);
  EXPECT_EQ(UserData::Instance->goldGain, amount);
}

}  // namespace
