// The gold store: first-start gold, the "savedGold" key, the counter's count-up, spending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "economy/UserData.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Graphic.h"

using game::UserData;
using platform::KeyValueStore;

namespace {

// Gives each test an empty key-value store in its own temporary folder, plus a scene builder that
// wires a store to a counter text. Tests seed keys first and then call Load, since the stored gold
// is read during start-up.
class GoldStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("ark_gold_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The redirect has to come before DeleteAll, so that the clearing hits the temporary store and
    // not the player's real data.
    platform::DataFolder::SetOverride(dir_.string());
    KeyValueStore::DeleteAll();
  }
  void TearDown() override {
    // The redirect is undone before the folder is removed, so the data folder does not keep
    // pointing at a deleted place.
    platform::DataFolder::SetOverride("");
    std::filesystem::remove_all(dir_);
  }

  // A scene with a store and its counter; `configure` sets the scene's fields before start-up.
  void Load(const std::function<void(UserData&)>& configure = {}) {
    // The builder is stored and runs when the scene loads, so it holds its own copy of
    // `configure`. Each Load sets counter_ and store_ anew; pointers taken from an earlier scene
    // should not be used after it.
    platform::SceneManager::SetSceneBuilder([this, configure] {
      counter_ = platform::GameObject::Create("GoldAmount")->AddComponent<platform::Text>();
      store_ = platform::GameObject::Create("UserData")->AddComponent<UserData>();
      store_->tmp_gold = counter_;
      if (configure) configure(*store_);
    });
    platform::SceneManager::LoadFirstScene();
  }
  // std::stoi throws when the text does not begin with a number, so an empty counter fails the
  // test instead of reading as zero.
  int Shown() const { return std::stoi(counter_->text); }

  std::filesystem::path dir_;
  platform::Runtime rt_;
  platform::Text* counter_ = nullptr;
  UserData* store_ = nullptr;
};

TEST_F(GoldStoreTest, FirstStartGivesFiftyAndStoresThem) {
  Load();
  EXPECT_EQ(UserData::Instance.get(), store_);
  // The default of -1 tells a missing key apart from a stored zero.
  EXPECT_EQ(KeyValueStore::GetInt("savedGold", -1), 50);
  EXPECT_EQ(store_->gold(), 50);
  EXPECT_EQ(counter_->text, "50");
  EXPECT_EQ(store_->goldGain, 0);
}

TEST_F(GoldStoreTest, StoredGoldIsReadBackAndDebugGoldReplacesIt) {
  KeyValueStore::SetInt("savedGold", 321);
  Load();
  EXPECT_EQ(counter_->text, "321");
  EXPECT_EQ(store_->gold(), 321);
  // The property reads the key, not only the last figure written.
  KeyValueStore::SetInt("savedGold", 7);
  EXPECT_EQ(store_->gold(), 7);

  // The key holds 7 at this point, so 999 can only come from the debug figure, which is also
  // written to the key.
  Load([](UserData& u) {
    u.isUseDebugGold = true;
    u.debugGold = 999;
  });
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 999);
  EXPECT_EQ(counter_->text, "999");
}

TEST_F(GoldStoreTest, GetGoldStoresAtOnceAndCountsUpOverOneSecond) {
  KeyValueStore::SetInt("savedGold", 100);
  Load();
  store_->GetGold(60);
  // The full total is stored before a frame has run. The count-up is display only, and quitting in
  // the middle of it loses no gold.
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 160);
  EXPECT_EQ(store_->goldGain, 60);
  EXPECT_TRUE(store_->goldRountine.IsRunning());
  // Half a second at 60 frames a second: 100 + 60 / 2 = 130, and the bounds leave 10 either way.
  rt_.StepFrames(30);
  // Half way through the second: about half the amount, never past the total.
  EXPECT_GT(Shown(), 120);
  EXPECT_LT(Shown(), 140);
  int last = Shown();
  for (int i = 0; i < 25; ++i) {
    rt_.Step();
    EXPECT_GE(Shown(), last);
    EXPECT_LE(Shown(), 160);
    last = Shown();
  }
  // This makes 65 frames in all, just past the one second the count takes.
  rt_.StepFrames(10);
  EXPECT_EQ(counter_->text, "160");
  EXPECT_FALSE(store_->goldRountine.IsRunning());
}

TEST_F(GoldStoreTest, SecondEarningRestartsFromTheFirstTotal) {
  KeyValueStore::SetInt("savedGold", 0);
  Load();
  store_->GetGold(40);
  rt_.StepFrames(30);
  // The counter stands near 20 when this call comes. It jumps to 40 inside the call, with no frame
  // in between, and half a second later it is near 40 + 20 / 2 = 50.
  store_->GetGold(20);
  // The second count starts from 40 (the first call's total), not from where the counter was.
  EXPECT_EQ(Shown(), 40);
  rt_.StepFrames(30);
  EXPECT_GT(Shown(), 45);
  EXPECT_LT(Shown(), 55);
  rt_.StepFrames(32);
  EXPECT_EQ(counter_->text, "60");
  // goldGain adds up over the calls: 40 + 20.
  EXPECT_EQ(store_->goldGain, 60);
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 60);
}

TEST_F(GoldStoreTest, SpendGoldShowsTheNewTotalAtOnce) {
  Load();
  // Spending takes a negative amount that is added to the total: the 50 of a first start minus 50
  // leaves 0. goldGain counts earnings and does not move.
  store_->SpendGold(-50);
  EXPECT_EQ(counter_->text, "0");
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 0);
  EXPECT_EQ(store_->goldGain, 0);
}

TEST_F(GoldStoreTest, EveryNewStoreTakesTheSlot) {
  Load();
  UserData* first = store_;
  auto* second = platform::GameObject::Create("Second")->AddComponent<UserData>();
  // Checked without a step in between: a store takes the slot as soon as it is created, even while
  // an older one still holds it.
  EXPECT_EQ(UserData::Instance.get(), second);
  EXPECT_NE(first, second);
}

TEST_F(GoldStoreTest, DamagedStoreFileStartsFreshAndTheGameRuns) {
  {
    // The inner block closes the stream, so the cut-off text is on disk before the store reads it.
    std::ofstream out(dir_ / KeyValueStore::kFileName);
    out << "{\"version\": 1, \"entries\": {\"savedGold\": ";  // cut off mid-write
  }
  platform::LogCapture log;
  // SetUp has already used the store, so the file has to be read again for the damage to be
  // noticed. The log capture is opened first to catch that message.
  KeyValueStore::Reload();
  Load();
  EXPECT_TRUE(log.Contains("damaged"));
  EXPECT_EQ(counter_->text, "50");
  // Goes on to earn gold, to show that the store can be written again after the damage: 50 + 5 =
  // 55.
  store_->GetGold(5);
  rt_.StepFrames(70);
  EXPECT_EQ(counter_->text, "55");
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 55);
}

}  // namespace
