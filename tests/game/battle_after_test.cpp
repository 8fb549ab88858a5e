// After a won battle: the take-over up to capacity, the settings' switch, the rescue animal in
// the water, the whole sequence's outcome and the level's win rule.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "camera/FollowCamera.h"
#include "designdata/LevelData.h"
#include "interface/BattlePanels.h"
#include "levelflow/GameSettings.h"
#include "levelflow/LevelController.h"

using namespace battle_test;
using platform::Ref;

namespace {
// Nine enemy animals over three islands, three battles to win.
ContentOptions Level8() {
  ContentOptions o;
  o.level = 8;
  return o;
}

// The main island's snapshot record.
platform::Json MainState() {
  const platform::Json snapshot = ContentFixture::Snapshot();
  for (const auto& o : snapshot["objects"])
    if (o["path"] == "MainIsland") return o["components"]["IslandControl"];
  return nullptr;
}

// Counts across the whole scene, inactive animals included, so moving an animal to another island
// leaves the figure unchanged and a newly created one raises it by one.
int AnimalsInScene() {
  int n = 0;
  for (auto* root : platform::SceneManager::GetActiveScene()->GetRootGameObjects())
    n += static_cast<int>(root->GetComponentsInChildren<BaseAnimal>(true).size());
  return n;
}
}  // namespace

TEST(BattleAfterTest, BeatenAnimalsAreTakenOverInListOrderUpToCapacity) {
  struct Case {
    bool isTakeEnemy;
    int freePlaces, taken;
  };
  // The rows are room for three of the five beaten animals, no room at all, and room with the
  // settings' switch off.
  for (Case c : {Case{true, 3, 3}, Case{true, 0, 0}, Case{false, 3, 0}}) {
    BattleLevel b(Level8());
    b.Engage();
    // Five beaten animals, from every enemy island.
    b.main->respawnAnimals.clear();
    for (auto* piece : b.flow->_enemyIslandGroup->GetComponentsInChildren<IslandPiece>())
      for (const auto& r : piece->animals)
        if (r && b.main->respawnAnimals.size() < 5) b.main->respawnAnimals.push_back(r);
    ASSERT_EQ(b.main->respawnAnimals.size(), 5u);
    // Respawn empties the list, so a copy is kept to compare the order against.
    const std::vector<Ref<BaseAnimal>> beaten = b.main->respawnAnimals;
    ASSERT_TRUE(game::GameSettings::Instance && game::GameSettings::Instance->settingsData);
    game::GameSettings::Instance->settingsData->isTakeEnemy = c.isTakeEnemy;
    const int before = b.main->animalsCount();
    // Capacity is set relative to the present herd: with three free places the first three of five
    // fit and the last two are left out.
    b.main->maxAnimalAmount = before + c.freePlaces;
    const int inScene = AnimalsInScene();

    b.main->Respawn();
    ASSERT_EQ(b.main->animalsCount(), before + c.taken) << c.isTakeEnemy << " " << c.freePlaces;
    for (int i = 0; i < c.taken; ++i) {
      BaseAnimal* a = b.main->animals[static_cast<size_t>(before + i)].get();
      EXPECT_EQ(a, beaten[static_cast<size_t>(i)].get()) << "list order";
      EXPECT_EQ(a->type, BaseAnimal::Type::Ally);
      EXPECT_EQ(a->itsIsland.get(), b.main);
      EXPECT_EQ(a->transform()->parent(), b.main->AnimalGroup.get());
    }
    // The list is emptied even when nobody was taken over, so no beaten animal carries over into
    // the next battle.
    EXPECT_TRUE(b.main->respawnAnimals.empty());
    EXPECT_EQ(AnimalsInScene(), inScene + 1) << "a new animal to rescue, taken over or not";
    EXPECT_EQ(b.main->islandPower, b.main->GetIslandPower());
  }
}

TEST(BattleAfterTest, AWonBattleHealsPaysAbsorbsAndGivesSteeringBack) {
  BattleLevel b(Level8());
  b.Engage();
  const int toPass = b.flow->islandToPassLevelAmount;
  const float sizeBefore = b.main->_targetSize;
  // With at least two battles left, one win leaves the count at 1 or more, which is why the end of
  // this test expects no pause and no win panel.
  ASSERT_GE(toPass, 2) << "the level must go on after one battle";
  // Dropping the herd to 1 hit point makes the later healing visible.
  for (auto* a : Living(b.main->animals)) a->m_hp(1);
  // The last enemy death starts the after-battle sequence; the times below count from this moment,
  // T.
  b.KillAll(b.enemy->animals);
  b.Step(0.1f);
  auto chests = b.RewardChests();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->coinAmount, b.enemy->goldAmount);
  for (auto* a : Living(b.main->animals)) EXPECT_EQ(a->m_hp(), a->m_maxHp());
  // The battle state outlasts the last death: chest and healing come first, and IsBattle turns
  // false only by the next check.
  EXPECT_TRUE(b.main->IsBattle());
  platform::Json state = MainState();
  EXPECT_EQ(state["afterBattleStep"], "Reward");
  EXPECT_EQ(state["isWon"], true);
  EXPECT_EQ(state["enemies"], platform::Json::array());
  EXPECT_EQ(state["respawnAnimals"].size(), b.main->respawnAnimals.size());

  b.Step(1.5f);  // T + 1.6 s
  EXPECT_FALSE(b.main->IsBattle());
  EXPECT_EQ(b.flow->islandToPassLevelAmount, toPass - 1);
  // The beaten piece goes back to the ordinary tag, is marked as merging into the main island and
  // loses isMerged, the flag that was set at contact.
  EXPECT_EQ(b.enemy->gameObject()->tag, "IslandPiece");
  EXPECT_TRUE(b.enemy->isMergeToMain);
  EXPECT_FALSE(b.enemy->isMerged);
  EXPECT_GT(b.main->_targetSize, sizeBefore) << "the beaten island is absorbed";
  // The absorption's zoom comes after the after-battle +5 and replaces it.
  EXPECT_FLOAT_EQ(b.main->followCamera->TargetZoom,
                  b.main->zoomSize + b.enemy->IslandScale * b.main->zoomRatioPerIsland);
  EXPECT_FALSE(game::FightPanel::Instance->IsShown());
  // The won flag stays up through the take-over step and is cleared by the time the step reads
  // None.
  EXPECT_TRUE(b.main->isWon);
  EXPECT_EQ(MainState()["afterBattleStep"], "TakeOver");

  b.Step(1.0f);  // T + 2.6 s
  EXPECT_EQ(MainState()["afterBattleStep"], "None");
  EXPECT_FALSE(b.main->isWon);
  EXPECT_FALSE(b.flow->isGamePause);
  EXPECT_FALSE(game::ResultPanels::Instance->_winPanel->activeSelf());
}

TEST(BattleAfterTest, OnABossLevelOnlyTheBossBeatenWithTheCountDoneWins) {
  struct Case {
    bool bossLevel, bossIsland;
    int toPass;
    bool won;
  };
  // A boss level needs both the boss island and a count of zero or less, so -1 wins as well.
  // Elsewhere the count alone decides, and beating a boss island changes nothing.
  const Case cases[] = {
      {true, true, 1, false}, {true, false, 0, false}, {true, true, 0, true}, {true, true, -1, true},
      {false, false, 0, true}, {false, false, 1, false}, {false, true, 0, true},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh level, because a win pauses the game and opens the panel.
    BattleLevel b;
    b.Engage();
    auto level = game::LevelController::Instance->GetLevelData();
    // A bossPower above zero is what makes the level a boss level here.
    level->bossPower = c.bossLevel ? 1.0f : 0.0f;
    b.flow->islandToPassLevelAmount = c.toPass;
    // Starting _Respawn directly skips the deaths and the reward step, so the win rule sees the
    // row's own count: 1 stays 1 and does not win.
    b.main->StartCoroutine(b.main->_Respawn(c.bossIsland));
    b.Step(0.6f);
    EXPECT_EQ(b.flow->isGamePause, c.won) << c.bossLevel << c.bossIsland << c.toPass;
    EXPECT_EQ(game::ResultPanels::Instance->_winPanel->activeSelf(), c.won) << c.bossLevel << c.bossIsland << c.toPass;
  }
}
