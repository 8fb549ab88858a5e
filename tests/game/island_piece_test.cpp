// An island piece as it starts: its size handed from its node to its visuals, trigger and wake,
// the enemy kind from its tag, its animals wired only when it is an enemy island, its gold value.
#include <gtest/gtest.h>

#include "island_fixture.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TrailRenderer.h"

using namespace game;
using island_test::AddAnimal;
using island_test::IslandScene;
using platform::Vector3;

TEST(IslandPieceTest, StartSizesVisualsTriggerAndWakeFromTheNodeScale) {
  IslandScene s;
  IslandPiece* enemy = s.Piece(content::kEnemyIslandTemplate, {20, 0, 0});
  enemy->transform()->localScale(Vector3(2.0f));
  enemy->inner->localPosition({0, 0.4f, 0});
  s.rt.Step();

  EXPECT_FLOAT_EQ(enemy->IslandScale, 2.0f);
  EXPECT_EQ(enemy->transform()->localScale(), Vector3(1.0f));
  EXPECT_EQ(enemy->inner->localScale(), Vector3(2.0f));
  EXPECT_EQ(enemy->outer->localScale(), Vector3(2.1f, 1.0f, 2.1f));
  EXPECT_EQ(enemy->inner->position().y, 0.0f);
  EXPECT_FLOAT_EQ(enemy->_sphereCollider->radius(), 2.0f * 6.0f * 0.8f);
  ASSERT_TRUE(enemy->island_trail);
  EXPECT_FLOAT_EQ(enemy->island_trail->transform()->localScale().x, 1.0f + 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(enemy->island_trail->time, 2.0f / 3.0f * 0.75f + 3.0f);
  EXPECT_EQ(enemy->goldAmount, 5) << "no animals: the base value";
}

TEST(IslandPieceTest, OnlyEnemyIslandsWireTheirAnimals) {
  IslandScene s;
  IslandPiece* enemy = s.Piece(content::kEnemyIslandTemplate, {20, 0, 0});
  enemy->type = IslandBase::IslandType::Piece;  // the tag makes it an enemy island
  IslandPiece* neutral = s.Piece(content::kEmptyIslandTemplate, {-20, 0, 0});
  BaseAnimal* e1 = AddAnimal(enemy->spawnParent.get(), {21, 0, 0}, 100, 5.0f);  // power 15
  BaseAnimal* e2 = AddAnimal(enemy->spawnParent.get(), {19, 0, 0}, 30, 1.0f);   // power 4
  BaseAnimal* rescue = AddAnimal(neutral->spawnParent.get(), {-20, 0, 0});
  s.rt.Step();

  EXPECT_EQ(enemy->type, IslandBase::IslandType::Enemy);
  ASSERT_EQ(enemy->animals.size(), 2u);
  EXPECT_EQ(e1->itsIsland.get(), enemy);
  EXPECT_EQ(e2->itsIsland.get(), enemy);
  EXPECT_EQ(enemy->islandPower, 19);
  // 2 animals at level 1: (0.9 .. 1.1) x 2 cut to a whole number, plus 5.
  EXPECT_GE(enemy->goldAmount, 6);
  EXPECT_LE(enemy->goldAmount, 7);

  ASSERT_EQ(neutral->animals.size(), 1u);
  EXPECT_EQ(neutral->animals[0].get(), rescue);
  EXPECT_FALSE(rescue->itsIsland);
  EXPECT_EQ(neutral->islandPower, 0);
  rescue->onDamageOrDead.Invoke();
  EXPECT_EQ(neutral->islandPower, 0) << "a neutral piece does not follow its animal's power";

  EXPECT_EQ(rescue->onDamageOrDead.listenerCount(), 0);
  // The power listener goes with the island: a hit after the island is gone touches nothing.
  EXPECT_EQ(e2->onDamageOrDead.listenerCount(), 1);
  e2->gameObject()->transform()->SetParent(nullptr);
  platform::DestroyImmediate(enemy->gameObject());
  EXPECT_EQ(e2->onDamageOrDead.listenerCount(), 0);
  e2->hp = 10;
  e2->onDamageOrDead.Invoke();
}
