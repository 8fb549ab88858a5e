// Enemy islands built from the game's own template: the per-frame drift and the chase of the
// main island, both held by the pause flag, and the contact turns at the map edge and between
// enemy islands with the timed turn they stand in for.
#include <gtest/gtest.h>

#include <cmath>

#include "content/islands/Wander.h"
#include "island_fixture.h"
#include "islands/IslandWander.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

using island_test::IslandScene;
using platform::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

game::IslandWander* Wanderer(game::IslandPiece* island) {
  return island ? island->islandWander.get() : nullptr;
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(WanderIslandTest, PauseHoldsDriftAndChaseAndTheDriftIsPerFrame) {
  IslandScene s;
  game::IslandPiece* far = s.Piece(content::kEnemyIslandTemplate, {100, 0, 0});
  game::IslandPiece* near = s.Piece(content::kEnemyIslandTemplate, {0, 0, 20});
  game::IslandWander* drifter = Wanderer(far);
  ASSERT_NE(drifter, nullptr);
  ASSERT_EQ(drifter->controller.get(), far->transform());
  s.flow->isGamePause = true;
  const Vector3 farAt = far->transform()->position(), nearAt = near->transform()->position();
  s.rt.StepFrames(120, kFrame);
  EXPECT_EQ(far->transform()->position(), farAt);
  EXPECT_EQ(near->transform()->position(), nearAt);
  EXPECT_FALSE(Wanderer(near)->target) << "no chase starts while paused";

  s.flow->isGamePause = false;
  // The same 30 frames move the drifter as far whatever their length.
  for (float dt : {kFrame, 2.0f * kFrame}) {
    const Vector3 from = far->transform()->position();
    s.rt.StepFrames(30, dt);
    EXPECT_NEAR(platform::math::Distance(far->transform()->position(), from), 30.0f * drifter->speed, 1e-3f)
        << "frame time " << dt;
  }
  EXPECT_LT(Flat(near->transform()->position(), {}), 20.0f) << "the near island heads for the main island";
}

TEST(WanderIslandTest, ChasesAtChaseSpeedAndChasesAgainWhileStillNear) {
  IslandScene s;
  game::IslandPiece* enemy = s.Piece(content::kEnemyIslandTemplate, {29, 0, 0});
  game::IslandWander* w = Wanderer(enemy);
  ASSERT_NE(w, nullptr);
  s.rt.StepFrames(1, kFrame);
  ASSERT_EQ(w->target.get(), s.island->transform());
  EXPECT_NEAR(w->chasingTimer, w->chasingDuration - kFrame, 1e-4f);

  s.rt.StepFrames(299, kFrame);  // 5 s of chase in all
  const float after5 = Flat(enemy->transform()->position(), s.island->transform()->position());
  EXPECT_NEAR(after5, 29.0f - 2.0f * 5.0f, 0.1f);

  // The chase has run out, but the island is still within 30: it goes on chasing.
  s.rt.StepFrames(60, kFrame);
  EXPECT_EQ(w->target.get(), s.island->transform());
  EXPECT_NEAR(Flat(enemy->transform()->position(), s.island->transform()->position()), after5 - 2.0f, 0.1f);

  // Beyond the radius it only drifts.
  game::IslandPiece* away = s.Piece(content::kEnemyIslandTemplate, {0, 0, -40});
  s.rt.StepFrames(60, kFrame);
  EXPECT_FALSE(Wanderer(away)->target);
}

TEST(WanderIslandTest, EdgeTurnsTheIslandAboutAndStandsInForTheNextTimedTurnOnce) {
  IslandScene s(1.0f, [] { content::BuildIslandEdge(100.0f); });
  game::IslandPiece* quiet = s.Piece(content::kEnemyIslandTemplate, {0, 0, 50});
  game::IslandPiece* enemy = s.Piece(content::kEnemyIslandTemplate, {0, 0, 60});
  s.rt.StepFrames(1, kFrame);
  game::IslandWander* w = Wanderer(enemy);
  ASSERT_NE(w, nullptr);

  // Moved to touch the edge: the next physics step reports the contact.
  const Vector3 before = w->direction;
  enemy->transform()->position({0, 0, 97});
  s.rt.StepFrames(2, kFrame);
  ASSERT_TRUE(w->isHitWall);
  EXPECT_LT(platform::math::Angle(before, w->direction) , 180.0f + 1e-3f);
  EXPECT_GE(platform::math::Angle(before, w->direction), 135.0f - 1e-3f) << "about-turn, 45 degrees either way";
  EXPECT_NEAR(w->direction.y, 0.0f, 1e-5f);
  EXPECT_FALSE(Wanderer(quiet)->isHitWall);

  // Back in open water, so no other contact turns it meanwhile. Each timed turn draws a new
  // interval; watch the next two and the quiet island's next one.
  enemy->transform()->position({-50, 0, 0});
  const Vector3 afterContact = w->direction;
  auto nextTimedStep = [&](game::IslandWander* wander) {
    const float interval = wander->directionChangeInterval;
    for (int i = 0; i < 60 * 13 && wander->directionChangeInterval == interval; ++i) s.rt.StepFrames(1, kFrame);
    return wander->directionChangeInterval != interval;
  };
  ASSERT_TRUE(nextTimedStep(w));
  EXPECT_EQ(w->direction, afterContact) << "the timed turn after a contact is skipped";
  EXPECT_FALSE(w->isHitWall);
  ASSERT_TRUE(nextTimedStep(w));
  EXPECT_NE(w->direction, afterContact) << "only once";

  const Vector3 quietBefore = Wanderer(quiet)->direction;
  ASSERT_TRUE(nextTimedStep(Wanderer(quiet)));
  EXPECT_NE(Wanderer(quiet)->direction, quietBefore) << "without a contact the timed turn happens";
}

TEST(WanderIslandTest, AnotherEnemyIslandTurnsItByAtMostFortyFiveDegrees) {
  IslandScene s;
  game::IslandPiece* a = s.Piece(content::kEnemyIslandTemplate, {60, 0, 0});
  game::IslandPiece* b = s.Piece(content::kEnemyIslandTemplate, {0, 0, 60});
  // Only its sphere: its island area would turn the other about instead.
  a->inner->Find("IslandArea")->gameObject()->SetActive(false);
  // Contacts between two islands need a body on one of them (the template may carry it).
  if (!a->GetComponent<platform::Rigidbody>())
    a->gameObject()->AddComponent<platform::Rigidbody>(
        platform::RigidbodyDef{.useGravity = false, .isKinematic = true});
  s.rt.StepFrames(1, kFrame);
  game::IslandWander* wb = Wanderer(b);
  ASSERT_FALSE(wb->isHitWall) << "its own volumes are no obstacle";
  const Vector3 before = wb->direction;
  b->transform()->position({58, 0, 0});
  s.rt.StepFrames(2, kFrame);
  ASSERT_TRUE(wb->isHitWall);
  EXPECT_LE(platform::math::Angle(before, wb->direction), 45.0f + 1e-3f);
}
