// The revival after a lost battle: two grown reward animals, then the fallen back while there
// is room, a quarter second each, and the battle restarts against the same survivors.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"
#include "generation/LevelGenerator.h"
#include "interface/BattlePanels.h"

using namespace battle_test;
using platform::Ref;

TEST(BattleReviveTest, TwoRewardAnimalsThenTheFallenWhileBelowCapacityThenTheBattleAgain) {
  BattleLevel b;
  auto* generator = game::LevelGenerator::Instance.get();
  ASSERT_TRUE(generator && generator->startingAnimalData);
  while (b.main->animalsCount() < 6) b.main->GetAdsAnimal(generator->startingAnimalData, b.main->GetSpawnPos());
  b.main->maxAnimalAmount = 6;
  b.Engage();
  ASSERT_EQ(b.main->_reviveList.size(), 6u);
  const size_t beaten = b.main->respawnAnimals.size();
  const size_t survivors = Living(b.enemy->animals).size();
  ASSERT_GT(survivors, 0u);
  b.KillAll(b.main->animals);
  ASSERT_TRUE(b.main->animals.empty());
  ASSERT_TRUE(game::ResultPanels::Instance->_losePanel->activeSelf());

  ASSERT_TRUE(ContentFixture::Click("reviveButton"));
  b.Step(0.05f);
  EXPECT_FALSE(game::ResultPanels::Instance->_losePanel->activeSelf());
  EXPECT_FALSE(game::ResultPanels::Instance->reviveButton->gameObject()->activeSelf()) << "offered once";
  ASSERT_EQ(b.main->animalsCount(), 1);
  BaseAnimal* reward = b.main->animals[0].get();
  EXPECT_NE(reward->creatureData, generator->startingAnimalData);
  EXPECT_EQ(reward->size, game::BaseCreature::Size::L) << "two growth steps";
  b.Step(0.25f);
  EXPECT_EQ(b.main->animalsCount(), 2);
  EXPECT_EQ(b.main->animals[1]->creatureData, reward->creatureData);

  // Two reward animals leave room for four of the six fallen; each entry takes 0.25 s.
  b.Step(1.6f);  // 1.9 s
  EXPECT_EQ(b.main->animalsCount(), 6);
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(b.main->animals[i]->creatureData, generator->startingAnimalData);
  EXPECT_EQ(b.main->_reviveList.size(), 6u) << "the battle restarts only after every entry";
  for (auto* a : Living(b.main->animals)) EXPECT_FALSE(a->_target);

  b.Step(0.15f);  // 2.05 s
  // The battle restarts with the revived herd (one may already have fallen off since).
  EXPECT_GE(b.main->animals.size(), 5u);
  for (const auto& a : b.main->animals)
    EXPECT_NE(std::find(b.main->_reviveList.begin(), b.main->_reviveList.end(), a), b.main->_reviveList.end());
  for (auto* a : Living(b.main->animals)) {
    ASSERT_TRUE(a->_target);
    EXPECT_EQ(a->_target->itsIsland.get(), b.enemy);
  }
  EXPECT_EQ(b.main->respawnAnimals.size(), beaten) << "the survivors are not counted twice";
  EXPECT_EQ(Living(b.enemy->animals).size(), survivors);
}
