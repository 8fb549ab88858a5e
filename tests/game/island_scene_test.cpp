// The main island in the real game scene: the reward animal joins it as an ally on its spawn
// group, the bought growths go round its animals in turn, and steering comes on after start.
#include <gtest/gtest.h>

#include "animals/BaseAnimal.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "islands/JoystickPlayerExample.h"
#include "levelflow/GameSettings.h"
#include "levelflow/LevelController.h"
#include "platform/core/GameObject.h"
#include "support/ContentFixture.h"

using namespace game;
using testing_support::ContentFixture;

// Growing reads animals[0] and animals[1]. The second is certain to exist by then: at least one
// animal is asserted at the start and the reward animal adds another.
TEST(IslandSceneTest, RewardAnimalJoinsAsAllyAndGrowthsGoInTurn) {
  ContentFixture f;
  ASSERT_EQ(f.status(), 0) << f.error();
  f.Step(5);
  IslandControl* main = IslandControl::Instance.get();
  ASSERT_NE(main, nullptr);
  ASSERT_GT(main->animalsCount(), 0);
  // The count and the stored power are copied before the animal is added, because the checks below
  // compare against the old values.
  const int before = main->animalsCount();
  const int power = main->islandPower;

  const platform::Vector3 pos = main->GetSpawnPos();
  BaseAnimal* extra = main->GetAdsAnimal(main->animals[0]->creatureData, pos);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(main->animalsCount(), before + 1);
  EXPECT_EQ(main->animals.back().get(), extra);
  EXPECT_EQ(extra->itsIsland.get(), main);
  EXPECT_EQ(extra->type, BaseAnimal::Type::Ally);
  EXPECT_TRUE(extra->transform()->IsChildOf(main->spawnParent.get()));
  EXPECT_NEAR(extra->transform()->position().x, pos.x, 1e-3f) << "placed exactly where asked";
  EXPECT_NEAR(extra->transform()->position().z, pos.z, 1e-3f);
  EXPECT_EQ(main->islandPower, power) << "the stored power waits for the next hit";
  // The event is raised by hand and no health changes, so the rise in power comes from the new
  // animal being counted. It also shows that the island listens to an animal added after start.
  extra->onDamageOrDead.Invoke();
  EXPECT_EQ(main->islandPower, main->GetIslandPower());
  EXPECT_GT(main->islandPower, power);

  const BaseAnimal::Size first = main->animals[0]->size;
  const BaseAnimal::Size second = main->animals[1]->size;
  // The first call must grow animal 0 and leave animal 1 alone, the second must grow animal 1. The
  // sizes were read beforehand, and a grown size compares greater.
  main->GrowAdsAnimal();
  EXPECT_EQ(main->growCount, 1);
  EXPECT_GT(main->animals[0]->size, first);
  EXPECT_EQ(main->animals[1]->size, second);
  main->GrowAdsAnimal();
  EXPECT_GT(main->animals[1]->size, second);
}

TEST(IslandSceneTest, SteeringComesOnAfterStartAndTheSnapshotShowsTheIsland) {
  ContentFixture f;
  ASSERT_EQ(f.status(), 0) << f.error();
  f.Step(5);
  IslandControl* main = IslandControl::Instance.get();
  ASSERT_NE(main, nullptr);
  auto* mover = main->GetComponent<JoystickPlayerExample>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FALSE(mover->isControllable()) << "off on the start screen";
  // The settings set the camera's size first, then the island takes it as its zoom base.
  ASSERT_TRUE(GameSettings::Instance);
  EXPECT_FLOAT_EQ(main->zoomSize, GameSettings::Instance->initZoomSize);
  ASSERT_TRUE(ContentFixture::PressStart());
  // Steering need not be on in the frame of the press; the start sequence gets 1.5 seconds to
  // finish.
  f.StepSeconds(1.5f);
  EXPECT_TRUE(mover->isControllable());
  EXPECT_GT(mover->mapRadius, 0.0f);

  const platform::Json snap = ContentFixture::Snapshot();
  const platform::Json* island = nullptr;
  // The pointer found here refers into snap, so snap has to stay alive for the checks that follow.
  for (const platform::Json& o : snap["objects"])
    if (o["components"].contains("IslandControl")) island = &o["components"]["IslandControl"];
  ASSERT_NE(island, nullptr);
  EXPECT_EQ((*island)["type"], "Main");
  EXPECT_EQ((*island)["state"], "Idle");
  EXPECT_EQ((*island)["animals"].size(), static_cast<size_t>(main->animalsCount()));
  EXPECT_FALSE((*island)["TargetZoom"].is_null()) << "the scene gives it the follow camera";
}

TEST(IslandSceneTest, AnEnemyIslandIsWorthItsAnimalsTimesTheLevel) {
  testing_support::ContentOptions o;
  // At level 1 the level factor would not show in the value. At level 6 an island with 3 animals
  // must be worth 21 to 24: 16.2 and 19.8 are cut to 16 and 19, then 5 is added.
  o.level = 6;
  ContentFixture f(o);
  ASSERT_EQ(f.status(), 0) << f.error();
  f.Step();
  ASSERT_TRUE(LevelController::Instance);
  ASSERT_EQ(LevelController::Instance->currentLevel, 6);
  int checked = 0;
  for (IslandPiece* island : platform::GameObject::Find("EnemyIslandGroup")->GetComponentsInChildren<IslandPiece>()) {
    if (island->type != IslandBase::IslandType::Enemy) continue;
    // (0.9 .. 1.1) x animals x level, cut to a whole number, plus 5.
    const float n = static_cast<float>(island->animals.size());
    ASSERT_GT(n, 0.0f);
    EXPECT_GE(island->goldAmount, static_cast<int>(0.9f * n * 6.0f) + 5) << island->gameObject()->name;
    EXPECT_LE(island->goldAmount, static_cast<int>(1.1f * n * 6.0f) + 5) << island->gameObject()->name;
    ++checked;
  }
  // Without this the test would pass when the group holds no enemy island at all.
  EXPECT_GT(checked, 0);
}
