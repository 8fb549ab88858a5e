// The main island outside battle: start-up, capacity, growth by absorption, scale smoothing,
// spawn points, its animal list and the steering switch; and the animal list every island shares.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/FollowCamera.h"
#include "island_fixture.h"
#include "islands/IslandFence.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TrailRenderer.h"

using namespace game;
using island_test::AddAnimal;
using island_test::IslandScene;
using platform::Vector3;

TEST(IslandMainTest, StartSizesCapacityTriggerAndWake) {
  struct Case {
    float scale;
    int capacity;
  };
  for (Case c : {Case{1.0f, 4}, Case{1.24f, 4}, Case{1.25f, 5}, Case{0.5f, 2}}) {
    IslandScene s(c.scale);
    s.rt.Step();
    EXPECT_EQ(s.island->maxAnimalAmount, c.capacity) << c.scale;
    // The target starts equal to the scale the scene gave, so an island that absorbs nothing does
    // not grow or shrink.
    EXPECT_FLOAT_EQ(s.island->_targetSize, c.scale);
    EXPECT_FLOAT_EQ(s.island->_sphereCollider->radius(), c.scale * 8.0f);
    EXPECT_FLOAT_EQ(s.island->island_trail->time, c.scale / 3.0f * 0.75f + 1.5f);
    EXPECT_EQ(IslandControl::Instance.get(), s.island);
  }
}

TEST(IslandMainTest, AbsorptionGrowsTargetCapacityRadiusAndZoom) {
  FollowCamera* follow = nullptr;
  // The builder runs inside the IslandScene constructor, so `follow` is already set when the next
  // statement reads it.
  IslandScene s(1.0f, [&] {
    platform::GameObject* cam = platform::GameObject::Create("FollowCamera");
    cam->SetActive(false);  // only its zoom target is read here
    follow = cam->AddComponent<FollowCamera>();
  });
  s.island->followCamera = follow;
  s.flow->smallIslandAbsorbSize = 0.4f;
  s.rt.Step();

  IslandPiece* half = s.Piece(content::kEmptyIslandTemplate, {20, 0, 0});
  half->IslandScale = 0.5f;
  IslandPiece* small = s.Piece(content::kEmptyIslandTemplate, {-20, 0, 0});
  small->IslandScale = 0.3f;

  s.island->GetIsland(half);
  EXPECT_FLOAT_EQ(s.island->zoomRatioPerIsland, 0.4f) << "an unset ratio takes the absorb size";
  // Growth is piece scale / visible scale x absorb size: 1 + 0.5 / 1 x 0.4 = 1.2. Capacity stays
  // at 4, since 1.2 x 4 = 4.8 is cut.
  EXPECT_FLOAT_EQ(s.island->_targetSize, 1.2f);
  EXPECT_EQ(s.island->maxAnimalAmount, 4);
  // After absorbing, the trigger is 0.5 wider than the 8 per unit used at the start: 1.2 x 8 + 0.5
  // = 10.1. The trail's scale is likewise 0.2 above the target.
  EXPECT_FLOAT_EQ(s.island->_sphereCollider->radius(), 10.1f);
  EXPECT_FLOAT_EQ(s.island->island_trail->time, 1.2f / 3.0f * 0.75f + 1.5f);
  EXPECT_FLOAT_EQ(s.island->island_trail->transform()->localScale().x, 1.4f);

  // The zoom target follows the last absorbed island alone.
  s.island->zoomSize = 25.0f;
  // Zoom is zoomSize + piece scale x ratio: 25 + 0.5 x 5 = 27.5, then 25 + 0.3 x 5 = 26.5 for the
  // small one. The ratio does not touch growth, which still adds 0.2 below.
  s.island->zoomRatioPerIsland = 5.0f;
  s.island->GetIsland(half);
  EXPECT_FLOAT_EQ(follow->TargetZoom, 27.5f);
  EXPECT_FLOAT_EQ(s.island->_targetSize, 1.4f) << "grown against the visible scale 1, not the target 1.2";
  s.island->GetIsland(small);
  EXPECT_FLOAT_EQ(follow->TargetZoom, 26.5f);
  EXPECT_EQ(s.island->IslandScale, 1.0f) << "the visible scale has not moved without a frame";
}

TEST(IslandMainTest, GrowthIsRelativeToTheCurrentSize) {
  // A piece a quarter of the main island's size adds a / 4.
  IslandScene big(2.0f);
  big.flow->smallIslandAbsorbSize = 0.4f;
  big.rt.Step();
  IslandPiece* quarter = big.Piece(content::kEmptyIslandTemplate, {20, 0, 0});
  quarter->IslandScale = 0.5f;
  big.island->GetIsland(quarter);
  // 0.5 / 2 x 0.4 = 0.1, half of what the same piece adds to an island of scale 1. Capacity is 2.1
  // x 4 = 8.4, cut to 8.
  EXPECT_FLOAT_EQ(big.island->_targetSize, 2.1f);
  EXPECT_EQ(big.island->maxAnimalAmount, 8);
}

TEST(IslandMainTest, VisibleScaleEasesTowardTargetAndHoldsWhilePaused) {
  IslandScene s;
  s.flow->smallIslandAbsorbSize = 0.4f;
  s.rt.Step();
  IslandPiece* half = s.Piece(content::kEmptyIslandTemplate, {20, 0, 0});
  half->IslandScale = 0.5f;
  s.island->GetIsland(half);

  auto* fence = s.island->_islandFence.get();
  ASSERT_NE(fence, nullptr);
  float last = s.island->IslandScale;
  for (int i = 0; i < 10; ++i) {
    // No frame ran since the absorption, so this loop sees the easing from its first step. The
    // scale must rise in every frame and stay below the target, which rules out both a jump and an
    // overshoot.
    s.rt.Step();
    const float now = s.island->IslandScale;
    EXPECT_GT(now, last) << "frame " << i;
    EXPECT_LT(now, 1.2f) << "frame " << i;
    EXPECT_FLOAT_EQ(s.island->inner->localScale().x, now);
    // The inner part widens but keeps its height, and the outer part stays a fixed 0.099 wider
    // than it. The fence, in contrast, is scaled in height too.
    EXPECT_FLOAT_EQ(s.island->inner->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(s.island->outer->localScale().z, now + 0.099f);
    EXPECT_FLOAT_EQ(fence->transform()->localScale().y, now);
    last = now;
  }

  s.flow->isGamePause = true;
  s.rt.StepFrames(30);
  // Exact equality is meant: a pause must leave the value untouched, not merely slow it down.
  EXPECT_EQ(s.island->IslandScale, last);

  s.flow->isGamePause = false;
  // After the pause the easing goes on from where it stopped, and three seconds bring it within a
  // thousandth of 1.2.
  s.rt.StepFrames(180);
  EXPECT_NEAR(s.island->IslandScale, 1.2f, 1e-3f);
}

TEST(IslandMainTest, SceneScaledIslandMovesItsScaleToTheVisuals) {
  IslandScene s;
  s.rt.Step();
  s.island->transform()->localScale(Vector3(1.5f));
  // The root's own scale is multiplied into the border scale, 1.5 x 1 = 1.5, and the root is set
  // back to 1. Without the reset the visuals would be scaled twice, once by the root and once by
  // themselves.
  s.island->UpdateIslandBorder(1.0f);
  EXPECT_EQ(s.island->transform()->localScale(), Vector3(1.0f));
  EXPECT_FLOAT_EQ(s.island->inner->localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(s.island->outer->localScale().x, 1.599f);
}

TEST(IslandMainTest, SpawnPointsLieOnTheGivenIslandAtWaterLevel) {
  IslandScene s;
  s.rt.Step();
  // Both islands are moved off the origin, and the piece also off height zero, so that a point
  // computed around the wrong centre or at the island's own height is noticed.
  s.island->transform()->position({4, 0, 4});
  IslandPiece* piece = s.Piece(content::kEmptyIslandTemplate, {10, 3, -4});
  piece->IslandScale = 0.5f;

  struct Case {
    platform::Transform* island;
    Vector3 centre;
    float radius;
  };
  // The disc's radius is 3 per unit of scale: 1.5 for the piece at 0.5 and 3 for the main island.
  // A null island means the main island itself.
  for (Case c : {Case{piece->transform(), {10, 3, -4}, 1.5f}, Case{nullptr, {4, 0, 4}, 3.0f}}) {
    float farthest = 0.0f;
    // Enough random points that the outermost one lands beyond 80 percent of the radius with near
    // certainty, so the spread check does not fail by chance.
    for (int i = 0; i < 300; ++i) {
      const Vector3 p = s.island->GetSpawnPos(c.island);
      EXPECT_EQ(p.y, 0.0f);
      const float d = std::hypot(p.x - c.centre.x, p.z - c.centre.z);
      EXPECT_LE(d, c.radius + 1e-4f);
      farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, c.radius * 0.8f) << "points spread over the whole disc";
  }
}

TEST(IslandMainTest, CleanAnimalListDropsOnlyTheFirstDestroyedEntry) {
  IslandScene s;
  s.rt.Step();
  std::vector<BaseAnimal*> a;
  for (int i = 0; i < 4; ++i) {
    a.push_back(AddAnimal(s.island->AnimalGroup.get(), {static_cast<float>(i), 0, 0}));
    s.island->AddAnimal(a.back());
  }
  platform::DestroyImmediate(a[1]->gameObject());
  platform::DestroyImmediate(a[3]->gameObject());

  // The list goes from [a0, gone, a2, gone] to [a0, a2, gone]. One call removes one entry, so a
  // caller that may have lost several animals has to call it again for each.
  s.island->CleanAnimalList();
  ASSERT_EQ(s.island->animalsCount(), 3);
  EXPECT_EQ(s.island->animals[0].get(), a[0]);
  EXPECT_EQ(s.island->animals[1].get(), a[2]);
  // A destroyed animal's entry reads as null but keeps its place in the list, so code that walks
  // the list has to test each entry.
  EXPECT_FALSE(s.island->animals[2]);
  s.island->CleanAnimalList();
  EXPECT_EQ(s.island->animalsCount(), 2);
  s.island->CleanAnimalList();
  EXPECT_EQ(s.island->animalsCount(), 2) << "nothing to remove";
}

TEST(IslandMainTest, GrowAdsAnimalPastTheListWarnsAndChangesNothing) {
  IslandScene s;
  s.rt.Step();
  s.island->AddAnimal(AddAnimal(s.island->AnimalGroup.get(), {0, 0, 0}));
  // The list holds a single animal at index 0, so index 1 is the first one past its end. The
  // warning must come before any access, and the count must not advance.
  s.island->growCount = 1;
  platform::LogCapture log;
  s.island->GrowAdsAnimal();
  EXPECT_EQ(s.island->growCount, 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "growCount 1"), 1);
}

TEST(IslandMainTest, NearestLivingOpponentEarliestWinsATie) {
  IslandScene s;
  s.rt.Step();
  IslandPiece* enemy = s.Piece(content::kEnemyIslandTemplate, {30, 0, 0});
  BaseAnimal* ally = AddAnimal(s.island->AnimalGroup.get(), {0, 0, 0});
  s.island->AddAnimal(ally);

  platform::LogCapture log;
  // Without a battle there is no opponent list: the search logs its warning and returns, and
  // enemies() is null.
  s.island->FindNewEnemy(ally);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Cannot find enemy!"), 1) << "no opponent island yet";
  EXPECT_FALSE(s.island->enemies());

  platform::Transform* group = enemy->spawnParent.get();
  // Zero hp at distance 1: the dead animal is nearer than either living one and must still be
  // passed over.
  BaseAnimal* dead = AddAnimal(group, {1, 0, 0}, 0);
  BaseAnimal* first = AddAnimal(group, {3, 0, 0});
  BaseAnimal* second = AddAnimal(group, {-3, 0, 0});
  // The null entry stands for an animal destroyed during battle; the search has to step over it.
  enemy->animals = {dead, nullptr, first, second};
  s.island->targetIsland = enemy;
  // targetIsland is set first, because the change to Battle is what makes enemies() point at that
  // island's list.
  s.island->ChangeIslandState(IslandControl::IslandState::Battle);
  ASSERT_EQ(s.island->enemies(), &enemy->animals) << "the opponent's own list, not a copy";

  s.island->FindNewEnemy(ally);
  EXPECT_EQ(ally->_target.get(), first) << "equally near: the earlier one";
  // 2.9 against 3 is strictly nearer. The comparison is made afresh on each call, so moving the
  // animal is enough to change the result.
  second->transform()->position({-2.9f, 0, 0});
  s.island->FindNewEnemy(ally);
  EXPECT_EQ(ally->_target.get(), second) << "strictly nearer replaces it";

  // An enemy animal looks among the main island's animals.
  BaseAnimal* near = AddAnimal(s.island->AnimalGroup.get(), {-2.5f, 0, 0});
  s.island->AddAnimal(near);
  // The searching animal stands at x -2.9: `near` at -2.5 is 0.4 away and beats `ally` at 0, which
  // is 2.9 away, although `ally` comes first in the list.
  s.island->FindNewAlly(second);
  EXPECT_EQ(second->_target.get(), near);

  // Once the battle is over the beaten island's list still answers: nobody alive, no target,
  // no failure logged.
  s.island->ChangeIslandState(IslandControl::IslandState::Idle);
  first->m_hp(0);
  second->m_hp(0);
  s.island->FindNewEnemy(ally);
  // A search that finds nobody alive clears the old target, so the animal does not go on aiming at
  // a dead one. The log count is still the 1 from the first search.
  EXPECT_EQ(ally->_target.get(), nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Cannot find enemy!"), 1);
}

TEST(IslandMainTest, SteeringSwitchWaitsItsDurationOrOneFrame) {
  IslandScene s;
  s.rt.Step();
  // Even with no wait the switch does not happen inside the call, so a caller may not count on it
  // until the next frame.
  s.island->ToggleController(false, 0.0f);
  EXPECT_TRUE(s.mover->isControllable());
  s.rt.Step();
  EXPECT_FALSE(s.mover->isControllable());

  s.island->ToggleController(true, 0.5f);
  // Half a second is 30 frames: still off after 24, on after 36.
  s.rt.StepFrames(24);
  EXPECT_FALSE(s.mover->isControllable());
  s.rt.StepFrames(12);
  EXPECT_TRUE(s.mover->isControllable());
}

TEST(IslandMainTest, MainIslandWiresItsAnimalsAndShowsTheirPower) {
  IslandScene s(1.0f, [] {});
  // The animals go under spawnParent before the first step, because the island collects them from
  // there when it starts.
  platform::Transform* spawn = s.island->spawnParent.get();
  BaseAnimal* a = AddAnimal(spawn, {1, 0, 0}, 100, 5.0f);    // power 15
  BaseAnimal* hidden = AddAnimal(spawn, {2, 0, 0}, 100, 5.0f);
  hidden->gameObject()->SetActive(false);
  // An animal's power is hp / 10 + damage: 50 / 10 + 2 = 7, which with the 15 of `a` makes 22. The
  // inactive one adds nothing.
  BaseAnimal* b = AddAnimal(spawn, {3, 0, 0}, 50, 2.0f);     // power 7
  s.rt.Step();

  ASSERT_EQ(s.island->animalsCount(), 2) << "inactive animals are not on the island";
  EXPECT_EQ(s.island->animals[0].get(), a);
  EXPECT_EQ(s.island->animals[1].get(), b);
  EXPECT_EQ(a->itsIsland.get(), s.island);
  EXPECT_EQ(s.island->islandPower, 22);

  b->hp = 0;  // its power falls to its damage figure, 2
  // Writing hp alone does not update the island's sum; the notification does. The dead animal
  // still counts with its damage figure, hence 15 + 2 = 17.
  b->onDamageOrDead.Invoke();
  EXPECT_EQ(s.island->islandPower, 17);

  platform::Json out;
  s.island->WriteState(out);
  EXPECT_EQ(out["type"], "Main");
  EXPECT_EQ(out["state"], "Idle");
  EXPECT_EQ(out["animals"].size(), 2u);
  // This scene sets up no follow camera, so the snapshot writes null for the zoom target instead
  // of a number.
  EXPECT_TRUE(out["TargetZoom"].is_null());
  EXPECT_FLOAT_EQ(out["sphereRadius"].get<float>(), 8.0f);
}
