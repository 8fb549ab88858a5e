// The battle's opening: what happens at the touch, at 0.75 s and at 1.0 s, and the battle zoom.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "camera/FollowCamera.h"
#include "interface/BattlePanels.h"
#include "islands/IslandWander.h"

using namespace battle_test;
using game::FightPanel;

// Steps one battle's opening in small slices and checks each stage just before and just after it
// is due, then checks the camera zoom a battle start picks. The contact sets the battle state,
// stops the wandering and turns the allies towards the enemy island. The power panel follows, and
// at one second the docking starts and both sides get targets. The lists for take-over and revival
// are filled by then too.
TEST(BattleOpeningTest, PanelAtThreeQuartersDockingAndTargetsAtOneSecond) {
  BattleLevel b;
  b.enemy->isMerged = true;
  b.main->OnHitEnemyIslandSequence(b.enemy);
  b.Step(0.05f);
  EXPECT_TRUE(b.main->IsBattle());
  EXPECT_EQ(b.main->targetIsland.get(), b.enemy);
  // Wandering stops on every enemy island, not just the one being fought; pieces without a wander
  // component are skipped.
  for (auto* piece : b.flow->_enemyIslandGroup->GetComponentsInChildren<IslandPiece>())
    if (piece->islandWander) {
      EXPECT_FALSE(piece->islandWander->enabled()) << piece->gameObject()->name;
    }
  for (auto* a : Living(b.main->animals)) EXPECT_EQ(a->_targetIsland.get(), b.enemy->transform());

  b.Step(0.65f);  // 0.7 s
  ASSERT_TRUE(FightPanel::Instance);
  EXPECT_FALSE(FightPanel::Instance->IsShown());
  b.Step(0.1f);  // 0.8 s
  EXPECT_TRUE(FightPanel::Instance->IsShown());
  EXPECT_EQ(FightPanel::Instance->enemyPowerText->text, std::to_string(b.enemy->islandPower));
  EXPECT_FALSE(b.enemy->_isMoveToMain);
  for (auto* a : Living(b.main->animals)) EXPECT_FALSE(a->_target) << "no target before the docking";

  b.Step(0.25f);  // 1.05 s
  EXPECT_TRUE(b.enemy->_isMoveToMain);
  for (auto* a : Living(b.main->animals)) {
    EXPECT_EQ(a->type, BaseAnimal::Type::Ally);
    ASSERT_TRUE(a->_target);
    EXPECT_EQ(a->_target->itsIsland.get(), b.enemy);
    EXPECT_FALSE(a->_targetIsland);
  }
  for (auto* a : Living(b.enemy->animals)) {
    EXPECT_EQ(a->type, BaseAnimal::Type::Enemy);
    ASSERT_TRUE(a->_target);
    EXPECT_EQ(a->_target->itsIsland.get(), b.main);
    EXPECT_EQ(a->_targetIsland.get(), b.main->transform()) << "enemies keep the island they look at";
  }
  EXPECT_EQ(b.main->respawnAnimals, b.enemy->animals);
  EXPECT_EQ(b.main->_reviveList, b.main->animals);
  // This compares addresses: enemies() points at the island's own list, so deaths there show up
  // without copying.
  EXPECT_EQ(b.main->enemies(), &b.enemy->animals);
}

TEST(BattleOpeningTest, BattleZoomIsTheSumOfScalesBelowTheZoomButAtLeastFifteen) {
  struct Case {
    float zoomSize, mainScale, enemyScale, zoom;
  };
  BattleLevel b;
  // The rows fit zoomSize - 22 plus both scales, with a floor of 15: 40 - 22 + 3.5 = 21.5, while
  // 30 - 22 + 2 = 10 is raised to 15.
  for (Case c : {Case{40, 1.5f, 2, 21.5f}, Case{30, 1, 1, 15}, Case{35, 1, 1, 15}, Case{38, 1, 1, 18}}) {
    b.main->zoomSize = c.zoomSize;
    b.main->IslandScale = c.mainScale;
    b.enemy->IslandScale = c.enemyScale;
    b.main->StartBattle(b.enemy);
    EXPECT_FLOAT_EQ(b.main->followCamera->TargetZoom, c.zoom) << c.zoomSize << " " << c.mainScale << " " << c.enemyScale;
  }
  EXPECT_EQ(b.main->respawnAnimals.size(), b.enemy->animals.size()) << "a restart adds no enemy twice";
}
