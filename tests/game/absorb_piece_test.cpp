// A neutral piece absorbed through real contacts: picked up by the large sphere, grown in at
// the edge volume, marked at the centre volume and removed on arrival; its start figures; and
// shrinking while an enemy island covers it.
#include <gtest/gtest.h>

#include "island_fixture.h"
#include "islands/IslandSave.h"
#include "levelflow/LevelController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/SphereCollider.h"

using namespace game;
using island_test::AddAnimal;
using island_test::IslandScene;
using platform::Vector3;

namespace {
// Steps until `done` holds, at most `frames` frames; the number of frames it took, or -1.
template <class Done>
int StepUntil(IslandScene& s, Done done, int frames = 600) {
  for (int i = 1; i <= frames; ++i) {
    s.rt.Step();
    if (done()) return i;
  }
  return -1;
}

// Sails the main island in a straight line to `to` over `frames` frames.
void SailTo(IslandScene& s, const Vector3& to, int frames) {
  platform::Transform* t = s.island->transform();
  const Vector3 from = t->position();
  for (int i = 1; i <= frames; ++i) {
    t->position(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    s.rt.Step();
  }
}
}  // namespace

TEST(AbsorbPieceTest, ThreeStagesEachHappenOnceAndThePieceGoesAtTheCentre) {
  IslandScene s;
  s.flow->smallIslandAbsorbSize = 0.4f;
  IslandPiece* piece = s.Piece(content::kEmptyIslandTemplate, {16, 0, 0});
  piece->transform()->localScale(Vector3(0.5f));
  platform::Ref<IslandPiece> alive = piece;
  s.rt.Step();  // starts: trigger radius 2.4, out of the 8-unit pick-up sphere
  EXPECT_FALSE(piece->isMerged);

  SailTo(s, {6, 0, 0}, 20);
  ASSERT_TRUE(piece->isMerged) << "the pick-up sphere did not take it";
  EXPECT_TRUE(piece->_isMoveToMain);
  EXPECT_EQ(piece->_lockTarget.get(), s.island->transform());
  EXPECT_FALSE(piece->isMergeToMain) << "still outside the edge volume";

  ASSERT_GT(StepUntil(s, [&] { return piece->isMergeToMain; }), 0);
  const float grown = s.island->_targetSize;
  EXPECT_FLOAT_EQ(grown, 1.0f + 0.4f * 0.5f);
  EXPECT_FALSE(piece->_isDestroyOnMerge);

  // Sail off and come back: the piece leaves and meets every volume again.
  const float step = piece->_step;
  const Vector3 here = s.island->transform()->position();
  SailTo(s, here + Vector3(0, 0, 60), 3);
  SailTo(s, here, 3);
  ASSERT_TRUE(alive);
  EXPECT_GT(piece->_step, step) << "a second pick-up restarted the glide";
  EXPECT_FLOAT_EQ(s.island->_targetSize, grown) << "the edge volume grew the island twice";

  ASSERT_GT(StepUntil(s, [&] { return piece->_isDestroyOnMerge; }), 0);
  ASSERT_TRUE(alive) << "marked, but not yet at the centre";
  ASSERT_GT(StepUntil(s, [&] { return !alive; }, 200), 0) << "never removed at the centre";
  EXPECT_FLOAT_EQ(s.island->_targetSize, grown);
}

TEST(AbsorbPieceTest, GlideEasesWithTheCurveOrStepsLinearlyAndEndsOnTheTarget) {
  struct Case {
    bool eased;
    float firstFrameMin, firstFrameMax;  // distance covered in the first frame, of 40
  };
  // Ease-in: f(1/150) is nearly 0. No curve: f = _step = 1/150 of the way.
  for (const Case c : {Case{true, 0.0f, 0.01f}, Case{false, 0.26f, 0.27f}}) {
    IslandScene s;
    if (c.eased) s.flow->snappingCurve = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    IslandPiece* piece = s.Piece(content::kEmptyIslandTemplate, {60, 3, 0});
    platform::GameObject* target = platform::GameObject::Create("Target");
    target->transform()->position({60, 5, 40});
    s.rt.Step();
    piece->SetMoveToMainIsland(target->transform(), false);
    const platform::Ref<IslandPiece> alive = piece;

    s.rt.Step();
    const float moved = piece->transform()->position().z;
    EXPECT_GE(moved, c.firstFrameMin) << "eased " << c.eased;
    EXPECT_LE(moved, c.firstFrameMax) << "eased " << c.eased;
    s.rt.StepFrames(150);  // past 2.5 s
    ASSERT_TRUE(alive) << "not marked: it stays on the centre";
    EXPECT_EQ(piece->transform()->position(), Vector3(60, 0, 40)) << "eased " << c.eased;
  }
}

TEST(AbsorbPieceTest, TriggerRadiusAndGoldFromScaleAnimalsAndLevel) {
  platform::GameObject* levelObject = nullptr;
  IslandScene s(1.0f, [&] {
    levelObject = platform::GameObject::Create("LevelController");
    levelObject->SetActive(false);  // no start-up: only its level is read
  });
  auto* level = levelObject->AddComponent<LevelController>();
  level->currentLevel = 4;
  LevelController::Instance = level;
  int low = 100, high = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    platform::Random::InitState(seed);
    IslandPiece* piece = s.Piece(content::kEmptyIslandTemplate, {40.0f + 30.0f * static_cast<float>(seed), 0, 0});
    piece->transform()->localScale(Vector3(0.5f));
    for (int i = 0; i < 3; ++i) AddAnimal(piece->spawnParent.get(), piece->transform()->position());
    s.rt.Step();
    EXPECT_FLOAT_EQ(piece->_sphereCollider->radius(), 2.4f);
    low = std::min(low, piece->goldAmount);
    high = std::max(high, piece->goldAmount);
  }
  EXPECT_GE(low, 15);
  EXPECT_LE(high, 18);
  EXPECT_LT(low, high) << "the random factor made no difference";
  LevelController::Instance = nullptr;
}

TEST(AbsorbPieceTest, CoveredPieceShrinksAndExpandsAndEnemyIslandsNeverShrink) {
  IslandScene s;
  IslandPiece* neutral = s.Piece(content::kEmptyIslandTemplate, {60, 0, 0});
  IslandPiece* enemy = s.Piece(content::kEnemyIslandTemplate, {100, 0, 0});
  IslandPiece* other = s.Piece(content::kEnemyIslandTemplate, {60, 0, 30});
  BaseAnimal* stranded = AddAnimal(neutral->spawnParent.get(), {60, 0, 0});
  neutral->spawnParent->gameObject()->tag = "helpCreature";
  neutral->spawnParent->gameObject()->AddComponent<IslandSave>()->CreatureTransform = stranded;
  auto* spot = neutral->spawnParent->gameObject()->GetComponent<platform::SphereCollider>();
  ASSERT_NE(spot, nullptr);
  s.rt.Step();

  platform::Transform* body = neutral->transform()->GetChild(0);
  auto* animator = body->gameObject()->GetComponent<platform::Animator>();
  ASSERT_NE(animator, nullptr);

  enemy->transform()->position({62, 0, 0});  // over the neutral piece
  other->transform()->position({64, 0, 2});  // and over the other enemy island
  s.rt.StepFrames(40);
  EXPECT_TRUE(neutral->isIslandShrink);
  EXPECT_TRUE(animator->IsInState("IslandShrink"));
  EXPECT_LT(body->localScale().x, 0.5f);
  EXPECT_FALSE(spot->enabled()) << "the stranded animal could still be rescued";
  EXPECT_FALSE(enemy->isIslandShrink);
  EXPECT_FALSE(other->isIslandShrink);
  EXPECT_EQ(other->transform()->GetChild(0)->localScale(), Vector3(1.0f));

  enemy->transform()->position({100, 0, 0});
  other->transform()->position({60, 0, 30});
  s.rt.StepFrames(40);
  EXPECT_FALSE(neutral->isIslandShrink);
  EXPECT_TRUE(animator->IsInState("IslandExpand"));
  EXPECT_FLOAT_EQ(body->localScale().x, 1.0f);
  EXPECT_TRUE(spot->enabled());
}
