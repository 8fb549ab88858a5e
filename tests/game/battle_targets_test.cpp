// Keeping targets in a battle: the nearest rule, and what each death does to both sides.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "camera/FollowCamera.h"
#include "interface/BattlePanels.h"
#include "island_fixture.h"
#include "platform/core/Log.h"

using namespace battle_test;
using platform::Ref;
using platform::Vector3;

// Checks how animals pick and keep targets, first with GetNearest on hand-made lists, then through
// whole battles in which deaths are reported one by one. Each reported death removes the animal
// from its island's list and gives the opponents a new target. When a side's list runs empty the
// battle is decided: the enemy's starts a single after-battle sequence, the herd's opens the lose
// panel.
TEST(BattleTargetsTest, NearestSkipsTheDeadAndGoneAndKeepsTheEarliestOfEquals) {
  island_test::IslandScene s;
  s.rt.Step();
  platform::Transform* root = s.island->transform();
  auto* from = island_test::AddAnimal(root, {0, 0, 0});
  auto* a = island_test::AddAnimal(root, {3, 0, 0});
  auto* b = island_test::AddAnimal(root, {0, 0, -3});  // as near as a
  auto* c = island_test::AddAnimal(root, {2, 0, 0});   // nearer
  auto* dead = island_test::AddAnimal(root, {1, 0, 0});
  dead->hp = 0;
  auto* gone = island_test::AddAnimal(root, {0.5f, 0, 0});
  // The reference is taken before the destruction and reads as empty once the next frame has run,
  // like a stale entry in a battle list.
  const Ref<BaseAnimal> goneRef(gone);
  platform::Destroy(gone->gameObject());
  s.rt.Step();
  ASSERT_FALSE(goneRef);

  struct Case {
    std::vector<Ref<BaseAnimal>> list;
    BaseAnimal* nearest;
  };
  // The dead animal at distance 1 and the destroyed one at 0.5 would both beat a at 3 if they were
  // not skipped. With a and b equally far, list order decides.
  const Case cases[] = {
      {{a, b}, a},
      {{b, a}, b},
      {{a, b, c}, c},
      {{c, a, b}, c},
      {{dead, goneRef, a}, a},
      {{dead, goneRef}, nullptr},
      {{}, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(s.island->GetNearest(from, cases[i].list), cases[i].nearest) << "case " << i;
}

TEST(BattleTargetsTest, AnEnemyDeathRetargetsAndTheLastEndsTheBattleOnce) {
  BattleLevel b;
  b.Engage();
  std::vector<BaseAnimal*> enemies = Living(b.enemy->animals);
  // With a single enemy the first death would already win, and the retargeting could not be seen.
  ASSERT_GE(enemies.size(), 2u);
  BaseAnimal* first = enemies.front();
  b.Kill(first);
  EXPECT_EQ(std::count(b.enemy->animals.begin(), b.enemy->animals.end(), Ref<BaseAnimal>(first)), 0);
  for (auto* ally : Living(b.main->animals)) {
    ASSERT_TRUE(ally->_target);
    EXPECT_NE(ally->_target.get(), first);
    EXPECT_GT(ally->_target->hp, 0);
  }
  EXPECT_FALSE(b.main->isWon);

  // The rest die in the same frame.
  b.KillAll(b.enemy->animals);
  EXPECT_TRUE(b.enemy->animals.empty());
  EXPECT_TRUE(b.main->isWon);
  EXPECT_TRUE(b.main->battleEndCoroutine.IsRunning());
  b.Step(0.05f);
  EXPECT_EQ(b.RewardChests().size(), 1u) << "one after-battle sequence per battle";
  EXPECT_FALSE(b.main->followCamera->isBattleZoom);

  // A second report of a death already counted starts nothing, even once the guard is down.
  b.main->isWon = false;
  // The animal has already left the enemy list, and that alone must make the repeated report
  // harmless, since isWon was just lowered.
  b.main->OnAnimalDie(first);
  EXPECT_FALSE(b.main->isWon);
}

TEST(BattleTargetsTest, TheLastAllyDeathShowsTheLosePanelWithTheReviveOffer) {
  BattleLevel b;
  b.Engage();
  ASSERT_TRUE(game::ResultPanels::Instance);
  b.KillAll(b.main->animals);
  EXPECT_TRUE(b.main->animals.empty());
  EXPECT_TRUE(b.main->IsBattle()) << "a loss keeps the battle state";
  EXPECT_FALSE(b.main->isWon);
  auto* panels = game::ResultPanels::Instance.get();
  EXPECT_TRUE(panels->_losePanel->activeSelf());
  EXPECT_FALSE(panels->_winPanel->activeSelf());
  EXPECT_TRUE(panels->reviveButton->gameObject()->activeSelf());
}
