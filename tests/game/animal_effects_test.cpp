// Effects from templates: where each kind is placed, the scale rule, parents keeping the world
// pose, the template's rotation for skill effects, the 2 s lifetime and unset templates.
#include <gtest/gtest.h>

#include "animal_fixture.h"
#include "platform/core/Math.h"

using namespace game;
using animal_test::AnimalWorld;
using platform::Vector3;

namespace {

// Null comes back for two or more copies as well as for none, so a true result proves exactly one
// copy, while a false one alone does not prove that the effect is gone.
platform::GameObject* Only(const char* tag) {
  auto found = platform::GameObject::FindGameObjectsWithTag(tag);
  return found.size() == 1 ? found[0] : nullptr;
}

}  // namespace

TEST(AnimalEffectsTest, SpawnEffectsFollowTheScaleRuleAndParentKeepsTheWorldPose) {
  struct Case {
    float scale, shown;
  };
  // A requested scale of 12 is shown as 1.5 while 10 is kept, so too large a value is replaced by
  // a fixed size and not clamped to the limit.
  for (Case c : {Case{12.0f, 1.5f}, Case{10.0f, 10.0f}, Case{0.5f, 0.5f}}) {
    AnimalWorld w;
    platform::GameObject* parent = platform::GameObject::Create("Parent");
    parent->transform()->position({5, 0, 0});
    // The parent is moved and doubled so that a lost world pose would show: taken as local values,
    // (1, 3, 1) would land at (7, 6, 2) and a scale of 1.5 would appear as 3.
    parent->transform()->localScale(Vector3(2.0f));
    w.fx->PlaySpawnGood({1, 1, 1}, c.scale, parent->transform());
    platform::GameObject* e = Only(animal_test::kGoodFxTag);
    ASSERT_TRUE(e) << c.scale;
    EXPECT_EQ(e->transform()->parent(), parent->transform());
    EXPECT_EQ(e->transform()->position(), Vector3(1, 3, 1)) << "2 up";
    EXPECT_NEAR(e->transform()->lossyScale().x, c.shown, 1e-5f) << c.scale;
    // At 60 frames a second, 119 frames stop just short of 2 s and two more pass it.
    w.s.rt.StepFrames(119);
    EXPECT_TRUE(Only(animal_test::kGoodFxTag));
    w.s.rt.StepFrames(2);
    EXPECT_FALSE(Only(animal_test::kGoodFxTag)) << "gone after 2 s";
  }
}

TEST(AnimalEffectsTest, HitAndSkillEffectsKeepTheirTemplatesLookAndUnsetOnesAreSkipped) {
  AnimalWorld w;
  w.fx->offSet = 0.5f;
  platform::GameObject* hit = animal_test::FxTemplate("FxHit");
  hit->transform()->localScale(Vector3(3.0f));
  hit->transform()->rotation(platform::math::Euler(0, 90, 0));
  w.fx->datas.attackHit = hit;
  platform::GameObject* charge = animal_test::FxTemplate("FxCharge");
  charge->transform()->rotation(platform::math::Euler(0, 90, 0));
  w.fx->datas.skillCharge = charge;

  w.fx->PlayAttackHit({1, 0, 0});
  platform::GameObject* h = Only("FxHit");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->transform()->position(), Vector3(1, 0.5f, 0));
  EXPECT_EQ(h->transform()->localScale(), Vector3(3.0f)) << "the template's scale";
  EXPECT_NEAR(platform::math::Angle(h->transform()->rotation(), platform::kQuaternionIdentity), 0.0f, 1e-3f)
      << "hit effects are made without rotation";

  w.fx->PlaySkill({0, 0, 2}, 20.0f, nullptr);
  platform::GameObject* s = Only("FxCharge");
  ASSERT_TRUE(s);
  // The height is 0.15 although offSet is 0.5: that field lifts the hit effect above but not the
  // skill effect.
  EXPECT_EQ(s->transform()->position(), Vector3(0, 0.15f, 2));
  EXPECT_NEAR(s->transform()->lossyScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(platform::math::Angle(s->transform()->rotation(), charge->transform()->rotation()), 0.0f, 1e-3f);

  // With no template there is no tag to search for, so the total object count has to show that
  // nothing was made. The enemy death effect afterwards proves that the manager still answers
  // calls.
  const size_t objects = w.s.rt.objectCount();
  w.fx->PlayEnemyAttackHit({0, 0, 0});
  w.fx->PlaySkillShockwave({0, 0, 0}, 1.0f, nullptr);
  w.fx->PlaySpawnGold({0, 0, 0}, 1.0f, nullptr);
  w.fx->PlayAllyDead({0, 0, 0}, 1.0f);
  EXPECT_EQ(w.s.rt.objectCount(), objects) << "unset templates make nothing";
  w.fx->PlayEnemyDead({0, 0, 0}, 1.0f);
  EXPECT_TRUE(Only(animal_test::kEnemyDeadFxTag));
}
