#pragma once
// A level as the game installs it, started, with the main island about to fight its first
// enemy island. Deaths are driven by hand: an animal's hp drops to 0 and the island is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "animals/BaseAnimal.h"
#include "islands/CoinChest.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Scene.h"
#include "support/ContentFixture.h"

namespace battle_test {

using game::BaseAnimal;
using game::IslandControl;
using game::IslandPiece;
using testing_support::ContentFixture;
using testing_support::ContentOptions;

inline std::vector<BaseAnimal*> Living(const std::vector<platform::Ref<BaseAnimal>>& list) {
  std::vector<BaseAnimal*> out;
  for (const auto& r : list)
    if (r && r->hp > 0) out.push_back(r.get());
  return out;
}

struct BattleLevel {
  ContentFixture game;
  IslandControl* main = nullptr;
  game::IslandManager* flow = nullptr;
  IslandPiece* enemy = nullptr;

  explicit BattleLevel(const ContentOptions& o = {}) : game(o) {
    EXPECT_EQ(game.status(), 0) << game.error();
    game.StepSeconds(0.5f);
    EXPECT_TRUE(ContentFixture::PressStart());
    game.StepSeconds(1.0f);
    main = IslandControl::Instance.get();
    flow = game::IslandManager::Instance.get();
    if (flow && flow->_enemyIslandGroup) {
      auto pieces = flow->_enemyIslandGroup->GetComponentsInChildren<IslandPiece>();
      if (!pieces.empty()) enemy = pieces.front();
    }
    EXPECT_TRUE(main && flow && enemy);
    EXPECT_FALSE(enemy->animals.empty());
    // The reward chest: a plain chest object to copy.
    platform::GameObject* chest = platform::GameObject::Create("ChestTemplate");
    chest->AddComponent<game::CoinChest>();
    chest->SetActive(false);
    main->coinChestT = chest;
  }

  // The contact with the enemy island, then the opening's full second.
  void Engage() {
    enemy->isMerged = true;
    main->OnHitEnemyIslandSequence(enemy);
    game.StepSeconds(1.05f);
  }

  void Kill(BaseAnimal* a) {
    a->m_hp(0);
    main->OnAnimalDie(a);
  }
  // Every living animal of `list` (a copy is walked: deaths change the list).
  void KillAll(std::vector<platform::Ref<BaseAnimal>> list) {
    for (auto* a : Living(list)) Kill(a);
  }
  void Step(float seconds) { game.StepSeconds(seconds); }

  // Every chest copied from the template (the template itself excluded).
  std::vector<game::CoinChest*> RewardChests() const {
    std::vector<game::CoinChest*> out;
    for (auto* root : platform::SceneManager::GetActiveScene()->GetRootGameObjects())
      for (auto* chest : root->GetComponentsInChildren<game::CoinChest>(true))
        if (chest->gameObject() != main->coinChestT.get()) out.push_back(chest);
    return out;
  }
};

}  // namespace battle_test
