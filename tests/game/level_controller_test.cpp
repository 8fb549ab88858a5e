// Level progression: start level from saved progress, wrap-around, clamping, reloads.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "generation/LevelGenerator.h"
#include "levelflow/LevelController.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "services/LocalServices.h"

using namespace game;
using platform::KeyValueStore;
using platform::LogCapture;
using platform::Runtime;
using platform::SceneManager;

namespace {
// Records what the controller reports.
struct RecordingAnalytics : IAnalyticsService {
  // One line of text per report, in call order. Tests compare whole lines, mostly the last one, so
  // the wording built below is part of what they check.
  std::vector<std::string> calls;
  void Initialize() override { calls.push_back("init"); }
  void ProgressionEvent(ProgressionStatus status, const std::string& name) override {
    calls.push_back(std::string(StatusName(status)) + " " + name);
  }
  void AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) override {
    calls.push_back(std::string(ActionName(action)) + " " + AdTypeName(type) + " " + network + " " + placement);
  }
};

// Level numbers start at 1 while the list starts at 0, so level n sits at index n - 1. The tests
// rely on this when they edit levelList[3] to change level 4.
std::vector<std::shared_ptr<LevelData>> Levels(int count) {
  std::vector<std::shared_ptr<LevelData>> levels;
  for (int i = 1; i <= count; ++i) {
    auto l = std::make_shared<LevelData>();
    l->level = i;
    l->levelName = "Level " + std::to_string(i);
    levels.push_back(l);
  }
  return levels;
}

class LevelControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's saved progress.
    dir_ = std::filesystem::temp_directory_path() / ("ark_lc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    // The folder is redirected before the store is cleared, so that clearing acts on the temporary
    // data and not on real progress.
    platform::DataFolder::SetOverride(dir_.string());
    KeyValueStore::DeleteAll();
    analytics_ = std::make_shared<RecordingAnalytics>();
    Services::SetAnalytics(analytics_);
  }
  void TearDown() override {
    // The build flag is process-wide and the start level test switches it off, so it is put back
    // for the tests that follow.
    platform::Application::SetDevelopmentBuild(true);
    Services::SetAnalytics(nullptr);
    platform::DataFolder::SetOverride("");
    std::filesystem::remove_all(dir_);
  }

  // Builds the scene with a controller (and a generator) configured by `configure`.
  LevelController* Load(Runtime& rt, int levels, std::function<void(LevelController&)> configure = {}) {
    (void)rt;
    auto list = Levels(levels);
    // The builder runs again on later reloads, after Load has returned, so it holds copies of the
    // list and of configure. The copied list shares its LevelData objects, so an edit made through
    // the controller is still there after a reload.
    SceneManager::SetSceneBuilder([list, configure] {
      auto* c = platform::GameObject::Create("LevelController")->AddComponent<LevelController>();
      c->levelList = list;
      c->levelGenerator = platform::GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
      if (configure) configure(*c);
    });
    SceneManager::LoadFirstScene();
    // This is the registered controller. After a reload it can differ from the one the builder has
    // just made, because the earlier controller survives and the copy goes.
    return LevelController::Instance.get();
  }

  std::filesystem::path dir_;
  std::shared_ptr<RecordingAnalytics> analytics_;
};
}  // namespace

// A release build ignores the authored start and forces useSavedLevel on: a saved 4 gives 4, while
// a missing key, 0, or 11 out of 10 gives 1. A development build with useSavedLevel off ignores
// the saved 7 and takes the authored 3, or 1 when the authored value is 12.
TEST_F(LevelControllerTest, StartLevelFollowsTheBuildAndTheSavedProgress) {
  struct Case {
    const char* what;
    bool development;
    bool useSavedLevel;
    int startAtLevel;
    std::optional<int> saved;
    int expected;
  };
  const std::vector<Case> cases = {
      {"release, no key", false, false, 3, std::nullopt, 1},
      {"release, saved 0", false, false, 3, 0, 1},
      {"release, saved above the count", false, true, 3, 11, 1},
      {"release, saved 4", false, false, 3, 4, 4},
      {"development, authored start", true, false, 3, 7, 3},
      {"development, authored start out of range", true, false, 12, std::nullopt, 1},
      {"development, saved level", true, true, 3, 7, 7},
      {"development, saved level missing", true, true, 3, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    // A missing key is a case of its own, so the value saved by the case before must not remain.
    KeyValueStore::DeleteAll();
    if (c.saved) KeyValueStore::SetInt("savedLevel", *c.saved);
    platform::Application::SetDevelopmentBuild(c.development);
    // A fresh runtime per case keeps the surviving controller of one case from answering for the
    // next.
    Runtime rt;
    LevelController* lc = Load(rt, 10, [&](LevelController& l) {
      l.useSavedLevel = c.useSavedLevel;
      l.startAtLevel = c.startAtLevel;
    });
    ASSERT_NE(lc, nullptr) << c.what;
    EXPECT_EQ(lc->currentLevel, c.expected) << c.what;
    // The authored start is overwritten with the level that was settled on.
    EXPECT_EQ(lc->startAtLevel, c.expected) << c.what;
    EXPECT_EQ(lc->levelMaxCount, 10);
    if (!c.development) {
      EXPECT_TRUE(lc->useSavedLevel) << c.what;
    }
    ASSERT_NE(lc->levelGenerator, nullptr);
    EXPECT_EQ(lc->levelGenerator->levelData, lc->levelList[c.expected - 1]) << c.what;
    EXPECT_EQ(platform::Application::targetFrameRate(), 60);
  }
}

TEST_F(LevelControllerTest, CreationStartsTheServicesAndReportsTheStart) {
  Runtime rt;
  // The level has to be saved before Load, since the controller reads it while it is being
  // created.
  KeyValueStore::SetInt("savedLevel", 2);
  Load(rt, 3);
  ASSERT_GE(analytics_->calls.size(), 2u);
  EXPECT_EQ(analytics_->calls.front(), "init");
  EXPECT_EQ(analytics_->calls.back(), "Start Level 2");
}

TEST_F(LevelControllerTest, LastLevelWrapsToTheFirstWithAWarning) {
  Runtime rt;
  KeyValueStore::SetInt("savedLevel", 10);
  LevelController* lc = Load(rt, 10);
  // Asking for the next level does not move to it: if it did, LoadNextLevel below would arrive at
  // 2 instead of 1.
  EXPECT_EQ(lc->GetNextCurrentLevel(), 1);
  LogCapture log;
  lc->LoadNextLevel();
  EXPECT_EQ(lc->currentLevel, 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "You reach final level. Return to Level 1"), 1);
  EXPECT_EQ(analytics_->calls.back(), "Start Level 1");
  lc->LoadNextLevel();
  EXPECT_EQ(lc->currentLevel, 2);
  EXPECT_EQ(lc->GetNextCurrentLevel(), 3);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "You reach final level"), 1);
  rt.Step();
  // Both calls changed currentLevel at once but only requested a reload. The first scene load and
  // one merged reload make 2.
  EXPECT_EQ(SceneManager::loadCount(), 2) << "the reloads of one frame make one load";
}

TEST_F(LevelControllerTest, GetLevelDataClampsAndZeroMeansCurrent) {
  Runtime rt;
  KeyValueStore::SetInt("savedLevel", 4);
  LevelController* lc = Load(rt, 10);
  EXPECT_EQ(lc->GetLevelData(0)->levelName, "Level 4");
  EXPECT_EQ(lc->GetLevelData(25)->levelName, "Level 10");
  EXPECT_EQ(lc->GetLevelData(1)->levelName, "Level 1");
  EXPECT_EQ(lc->GetLevelData(10)->levelName, "Level 10");
  // Index 3 is level 4, the current one. IsBossLevel follows currentLevel, so moving to level 5
  // changes the answer before any reload has run.
  lc->levelList[3]->bossPower = 50.0f;
  EXPECT_TRUE(lc->IsBossLevel());
  lc->LoadLevel(5);
  EXPECT_FALSE(lc->IsBossLevel());
}

TEST_F(LevelControllerTest, NewAnimalLooksAtEnabledStartsOfEarlierLevels) {
  Runtime rt;
  LevelController* lc = Load(rt, 5);
  auto pig = std::make_shared<CreatureData>(), wolf = std::make_shared<CreatureData>();
  pig->creatureName = "Pig";
  wolf->creatureName = "Wolf";
  // The last value of an entry switches it on or off: pigs at 1.0 count as met, wolves at 0.0 do
  // not.
  lc->levelList[1]->startAnimalList = {{pig, 0, 1.0f}, {wolf, 0, 0.0f}};  // level 2 starts with pigs
  EXPECT_TRUE(lc->IsNewAnimal("Pig")) << "level 1 is always new";
  // currentLevel is set directly to avoid a reload. At level 2 only level 1 is searched, so the
  // pigs of level 2 are still new; at level 4 levels 1 to 3 are searched and the pigs are found.
  lc->currentLevel = 2;
  EXPECT_TRUE(lc->IsNewAnimal("Pig")) << "only levels before the current one count";
  lc->currentLevel = 4;
  EXPECT_FALSE(lc->IsNewAnimal("Pig"));
  EXPECT_TRUE(lc->IsNewAnimal("Wolf")) << "a disabled entry does not count";
  EXPECT_TRUE(lc->IsNewAnimal("Fox"));
}

TEST_F(LevelControllerTest, TenReloadsKeepOneControllerWithItsState) {
  Runtime rt;
  LevelController* lc = Load(rt, 10);
  lc->LoadLevel(6);
  const std::string id = lc->GetPlayerID();
  ASSERT_EQ(id.size(), 4u);
  EXPECT_GE(std::stoi(id), 1000);
  EXPECT_LE(std::stoi(id), 9999);
  for (int i = 0; i < 10; ++i) {
    // A step before and after the restart lets pending loads run, so the ten restarts are not
    // merged into one load.
    rt.Step();
    lc->RestartLevel();
    rt.Step();
  }
  rt.Step();  // the copy brought by the last load removes itself at the end of a frame
  EXPECT_EQ(LevelController::Instance.get(), lc);
  EXPECT_EQ(lc->currentLevel, 6);
  EXPECT_EQ(lc->GetPlayerID(), id);
  int controllers = 0;
  // The surviving controller lives outside the active scene, and a leftover copy would be in the
  // active one, so both are searched.
  for (auto* scene : {rt.activeScene(), rt.survivorScene()})
    for (auto* root : scene->GetRootGameObjects())
      if (root->GetComponent<LevelController>()) ++controllers;
  EXPECT_EQ(controllers, 1);
  // A restart reports a start of the same level each time.
  EXPECT_EQ(std::count(analytics_->calls.begin(), analytics_->calls.end(), "Start Level 6"), 10);
}

TEST_F(LevelControllerTest, LevelResultAndAdReportsCarryTheirNames) {
  Runtime rt;
  LevelController* lc = Load(rt, 3);
  // The event log is kept here as well as in the social service, so the test can read what the
  // controller sent.
  auto events = std::make_shared<LocalEventLog>();
  Services::SetSocial(std::make_shared<LocalSocialSdk>(events));
  lc->OnLevelDone("Lose");
  EXPECT_EQ(analytics_->calls.back(), "Fail Level 1");
  ASSERT_FALSE(events->events().empty());
  EXPECT_EQ(events->events().back()["name"], "level_complete");
  EXPECT_EQ(events->events().back()["parameters"]["fb_level"], "1");
  lc->OnLevelDone("Win");
  EXPECT_EQ(analytics_->calls.back(), "Complete Level 1");
  lc->ReportRewardedAd(LevelController::AdRewardEvent::DoubleCoin);
  EXPECT_EQ(analytics_->calls.back(), "Show RewardedVideo applovin DoubleCoin");
  lc->ReportInterstitialAd();
  lc->HandleInterstitialLeftApplication();
  EXPECT_EQ(analytics_->calls.back(), "Clicked Interstitial applovin ClickAds_Interstitial_LoadLevelAds");
  // The service is global, so it is removed before this test's log goes out of use.
  Services::SetSocial(nullptr);
}
