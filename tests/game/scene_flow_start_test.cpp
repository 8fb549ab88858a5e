// The game scene from its start screen into play: the pause, the zoom, the steering switch,
// the restored bonuses and their store keys, the enemy counter and the water of the level.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "animals/BaseAnimal.h"
#include "camera/FollowCamera.h"
#include "content/data/DesignDataLoader.h"
#include "generation/LevelGenerator.h"
#include "interface/UIManager.h"
#include "islands/IslandControl.h"
#include "islands/JoystickPlayerExample.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "support/ContentFixture.h"

namespace {

using game::BaseAnimal;
using game::IslandControl;
using game::IslandManager;
using platform::KeyValueStore;
using platform::Vector3;
using testing_support::ContentFixture;
using testing_support::ContentOptions;

// Plays the scene through simulated time: a fixture is built, stepped by seconds, started with
// PressStart, and its state is read from the singletons between steps. Stored values must be
// written in beforeInstall so that the scene finds them when it starts. Up to the start press the
// scene is paused; after it, steering, the indicators and the clearing of the bonus keys follow at
// fixed delays. The step lengths are chosen to land clearly on either side of those moments, so
// changing one shifts what the checks after it observe.
std::shared_ptr<game::GoogleDataSync> Records() { return ContentFixture::ShippedRecords(); }

// A missing link in the chain gives -1, a size no check expects, so the test fails with a number
// instead of crashing.
float CameraSize() {
  auto* follow = IslandControl::Instance ? IslandControl::Instance->followCamera.get() : nullptr;
  return follow && follow->camera ? follow->camera->orthographicSize : -1.0f;
}

// A missing manager or mover also reads as false. A check for false alone therefore proves little
// until a later one finds true.
bool Steerable() {
  auto* mover = IslandManager::Instance ? IslandManager::Instance->joystick.get() : nullptr;
  return mover && mover->isControllable();
}

// The order follows the scene's root objects and their children, so two snapshots match up by
// index only while no animal is added, removed or moved to another parent.
std::vector<Vector3> AnimalPositions() {
  std::vector<Vector3> out;
  for (auto* root : platform::SceneManager::GetActiveScene()->GetRootGameObjects())
    for (auto* animal : root->GetComponentsInChildren<BaseAnimal>()) out.push_back(animal->transform()->position());
  return out;
}

// Only the part both lists share is compared, and two empty lists give 0. The caller therefore has
// to make sure there are animals before it reads a small result as standing still.
float LargestMove(const std::vector<Vector3>& before, const std::vector<Vector3>& after) {
  float most = 0.0f;
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
    most = std::max(most, glm::length(after[i] - before[i]));
  return most;
}

}  // namespace

TEST(SceneFlowStart, PausedUntilStartThenSteeringComesOnAfterThreeQuartersOfASecond) {
  ContentOptions o;
  o.level = 3;
  ContentFixture game(o);
  ASSERT_EQ(game.status(), 0) << game.error();
  game.StepSeconds(6.0f);
  auto* manager = IslandManager::Instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->isGamePause);
  EXPECT_FALSE(Steerable());
  EXPECT_FALSE(game::Screens().indicatorsShown);
  // The pause holds the animals' roaming on every island.
  const auto atStart = AnimalPositions();
  ASSERT_FALSE(atStart.empty());
  // Six seconds is longer than the longest gap between two roaming moves, so animals that ignored
  // the pause would have moved by now.
  game.StepSeconds(6.0f);
  EXPECT_LT(LargestMove(atStart, AnimalPositions()), 1e-4f);

  ASSERT_TRUE(ContentFixture::PressStart());
  game.Step();
  EXPECT_FALSE(manager->isGamePause);
  // After this wait the clock is just past 0.6 s, still short of the 0.75 s switch. The next wait
  // brings it to about 0.9 s, with steering on but no indicators, and the one after that to about
  // 1.1 s, past the 1 s mark.
  game.StepSeconds(0.6f);
  EXPECT_FALSE(Steerable());
  game.StepSeconds(0.3f);
  EXPECT_TRUE(Steerable());
  EXPECT_FALSE(game::Screens().indicatorsShown);
  game.StepSeconds(0.2f);
  // A quarter second later the enemy islands are pointed at.
  EXPECT_TRUE(game::Screens().indicatorsShown);

  // Once play runs the animals roam again (a move every 3 to 5 seconds).
  const auto playing = AnimalPositions();
  game.StepSeconds(6.0f);
  EXPECT_GT(LargestMove(playing, AnimalPositions()), 0.1f);
}

TEST(SceneFlowStart, TheStartScreenIsFifteenCloserAndPlayZoomsOutToTheSettingsSize) {
  struct Case {
    int width, height;
    float playSize;
  };
  // A screen at least twice as tall as wide starts 10 further out.
  for (const Case& c : {Case{1080, 1920, 25.0f}, Case{1080, 2340, 35.0f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ContentOptions o;
    o.level = 3;
    o.width = c.width;
    o.height = c.height;
    o.records = Records();
    ASSERT_NE(o.records, nullptr);
    // The size is set here so that the expected numbers do not depend on the shipped settings.
    o.records->settingsData->initZoomSize = 25.0f;
    ContentFixture game(o);
    ASSERT_EQ(game.status(), 0) << game.error();
    game.StepSeconds(1.0f);
    auto* manager = IslandManager::Instance.get();
    // The settings start before the flow manager, so the manager sees the play size.
    EXPECT_FLOAT_EQ(manager->intCamSize, c.playSize);
    EXPECT_FLOAT_EQ(manager->zoomSize, c.playSize - 15.0f);
    EXPECT_FLOAT_EQ(CameraSize(), c.playSize - 15.0f);
    // The start screen eases at 0.35 s and keeps the scene's smoothing for play.
    auto* follow = IslandControl::Instance->followCamera.get();
    EXPECT_FLOAT_EQ(follow->SmoothTime, 0.35f);
    // The manager must have saved the scene's own smoothing before the start screen replaced it,
    // or there would be nothing to restore later.
    EXPECT_NE(manager->smoothTime, 0.35f);
    EXPECT_FLOAT_EQ(manager->smoothTime, follow->_initSmoothTime);

    ASSERT_TRUE(ContentFixture::PressStart());
    game.StepSeconds(4.0f);
    // The zoom eases towards its goal, so it is compared with a margin and not for equality.
    EXPECT_NEAR(CameraSize(), c.playSize, 0.1f);
    // The authored smoothing is back once steering is on.
    EXPECT_FLOAT_EQ(IslandControl::Instance->followCamera->SmoothTime, manager->smoothTime);
  }
}

TEST(SceneFlowStart, BonusesFromTheStoreJoinAtTheStartScreenAndAreUsedUpOncePlayStarts) {
  ContentOptions o;
  o.level = 3;
  o.beforeInstall = [] {
    KeyValueStore::SetInt("BuyAddAnimal", 2);
    KeyValueStore::SetInt("BuyGrowAnimal", 1);
    KeyValueStore::SetString("WatchAds_AddAnimals", "true");
  };
  ContentFixture game(o);
  ASSERT_EQ(game.status(), 0) << game.error();
  game.Step();
  auto* main = IslandControl::Instance.get();
  ASSERT_NE(main, nullptr);
  // One starting chicken, two earned by the ad, two bought.
  ASSERT_EQ(main->animalsCount(), 5);
  // The count covers the two from the ad and the two bought, without the starting animal.
  EXPECT_EQ(IslandManager::Instance->addCount, 4);
  EXPECT_EQ(main->growCount, 1);
  EXPECT_TRUE(game::LevelController::Instance->isWatchedAds);
  for (const auto& animal : main->animals) {
    ASSERT_TRUE(animal);
    EXPECT_EQ(animal->creatureData, game::LevelGenerator::Instance->startingAnimalData);
    EXPECT_EQ(animal->type, BaseAnimal::Type::Ally);
  }
  // The ad's two stand back left and back right of the island's centre.
  const Vector3 left = main->animals[1]->transform()->position();
  const Vector3 right = main->animals[2]->transform()->position();
  EXPECT_NEAR(left.x, -1.75f, 1e-4f);
  EXPECT_NEAR(left.z, -1.75f, 1e-4f);
  EXPECT_NEAR(right.x, 1.75f, 1e-4f);
  EXPECT_NEAR(right.z, -1.75f, 1e-4f);

  // Before play starts the keys still hold the bonuses (a reload would grant them again).
  game.StepSeconds(2.0f);
  EXPECT_EQ(KeyValueStore::GetInt("BuyAddAnimal"), 2);
  ASSERT_TRUE(ContentFixture::PressStart());
  // At 0.9 s after the press the keys are still untouched; the 0.2 s step below passes the one
  // second mark, and all three are reset.
  game.StepSeconds(0.9f);
  EXPECT_EQ(KeyValueStore::GetInt("BuyAddAnimal"), 2);
  game.StepSeconds(0.2f);
  EXPECT_EQ(KeyValueStore::GetInt("BuyAddAnimal"), 0);
  EXPECT_EQ(KeyValueStore::GetInt("BuyGrowAnimal"), 0);
  // The ad key is written back as the text "false" and not removed.
  EXPECT_EQ(KeyValueStore::GetString("WatchAds_AddAnimals"), "false");
  EXPECT_FALSE(game::LevelController::Instance->isWatchedAds);
}

TEST(SceneFlowStart, StoredPurchasesBeyondTheShopsLimitsAreCutWithOneLine) {
  ContentOptions o;
  o.level = 3;
  o.beforeInstall = [] {
    KeyValueStore::SetInt("BuyAddAnimal", 3000);
    // A negative count is cut to zero, so it neither grows the island's animals nor takes any
    // away.
    KeyValueStore::SetInt("BuyGrowAnimal", -4);
  };
  // The capture opens before the fixture is built, so lines written while the scene is being set
  // up are counted as well.
  platform::LogCapture log;
  ContentFixture game(o);
  ASSERT_EQ(game.status(), 0) << game.error();
  game.Step();
  // One starting chicken and the two the shop sells at most; no growth.
  EXPECT_EQ(IslandControl::Instance->animalsCount(), 3);
  EXPECT_EQ(IslandControl::Instance->growCount, 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Stored \"BuyAddAnimal\" is 3000"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Stored \"BuyGrowAnimal\" is -4"), 1);
}

TEST(SceneFlowStart, TheCounterAndTheWaterFollowTheLevel) {
  struct Case {
    int level;
    const char* counter;
    bool boss;
  };
  for (const Case& c : {Case{3, "2/2", false}, Case{5, "Boss!", true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ContentOptions o;
    o.level = c.level;
    ContentFixture game(o);
    ASSERT_EQ(game.status(), 0) << game.error();
    game.Step();
    auto* manager = IslandManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->mainCanvas);
    ASSERT_TRUE(manager->mainCanvas->enemyCountText);
    // On an ordinary level the text shows islands left over the starting number; a boss level
    // shows a word instead, though it has two enemy islands as well.
    EXPECT_EQ(manager->mainCanvas->enemyCountText->text, c.counter);
    EXPECT_EQ(manager->enemyIslandCount, 2);
    EXPECT_EQ(manager->_maxEnemyIslandCount, 2);
    EXPECT_EQ(manager->bossWater->activeSelf(), c.boss);
    EXPECT_EQ(manager->water->activeSelf(), !c.boss);
    if (!c.boss) {
      // Only the first number follows the call. The second comes from _maxEnemyIslandCount, which
      // stays at 2.
      manager->SetEnemyIslandAmount(1);
      EXPECT_EQ(manager->mainCanvas->enemyCountText->text, "1/2");
    }
  }
}

TEST(SceneFlowStart, SteeringMovesTheIslandTheCameraFollowsAndTheIslandGrowsSmoothly) {
  ContentOptions o;
  o.level = 3;
  ContentFixture game(o);
  ASSERT_EQ(game.status(), 0) << game.error();
  game.Step();
  auto* main = IslandControl::Instance.get();
  ASSERT_NE(main, nullptr);
  // The target is set while the scene is still paused, so the first check can show that the size
  // waits for play.
  main->_targetSize = 2.0f;
  // Open water: an enemy island in the way would start a battle and the camera would frame both.
  IslandManager::Instance->_enemyIslandGroup->SetActive(false);
  game.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(main->IslandScale, 1.0f) << "the pause holds the growth";

  ASSERT_TRUE(ContentFixture::PressStart());
  // The short wait catches the size on its way between 1 and 2; a much longer one would find it
  // finished and could not tell easing from a jump.
  game.StepSeconds(0.2f);
  const float early = main->IslandScale;
  EXPECT_GT(early, 1.0f);
  EXPECT_LT(early, 2.0f) << "the size eases, it does not jump";
  game.StepSeconds(1.0f);
  // Full deflection along x alone must move the island along world x, with z staying near 0.
  platform::Input::SetScriptedAxes(platform::Vector2{1.0f, 0.0f});
  game.StepSeconds(2.0f);
  // An empty value ends the scripted steering, so the island is no longer driven during the checks
  // that follow.
  platform::Input::SetScriptedAxes(std::nullopt);
  EXPECT_NEAR(main->IslandScale, 2.0f, 0.05f);
  const Vector3 island = main->transform()->position();
  EXPECT_GT(island.x, 10.0f);
  EXPECT_NEAR(island.z, 0.0f, 0.5f);
  // The camera follows with a delay and needs this time to catch up before its position is
  // compared.
  game.StepSeconds(2.0f);
  const Vector3 rig = main->followCamera->transform()->position();
  EXPECT_NEAR(rig.x, main->transform()->position().x, 1.0f) << "the camera rig follows the island";
}

TEST(SceneFlowStart, TheRestartKeyReloadsTheLevel) {
  ContentOptions o;
  o.level = 3;
  ContentFixture game(o);
  ASSERT_EQ(game.status(), 0) << game.error();
  game.Step();
  // The id is kept rather than the pointer, because the reload replaces the manager and the old
  // object must not be used afterwards.
  const auto firstId = IslandManager::Instance->GetInstanceID();
  platform::Input::QueueKey("R", true);
  // The key stays down for three steps, which gives the reload time to happen before the release
  // is queued.
  game.Step(3);
  platform::Input::QueueKey("R", false);
  game.Step();
  ASSERT_NE(IslandManager::Instance.get(), nullptr);
  EXPECT_NE(IslandManager::Instance->GetInstanceID(), firstId);
  // The reloaded scene is back on its paused start screen, and the level number has survived the
  // reload.
  EXPECT_TRUE(IslandManager::Instance->isGamePause);
  EXPECT_EQ(game::LevelController::Instance->currentLevel, 3);
}
