// The two kinds of attacker in the real game scene, with the real animal and projectile
// templates: a close-combat bite landing through the hit-box contact, the area strike's double
// hit, a ranged shot flying to its target and hitting it, a shot that misses and is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animals/BaseAnimal.h"
#include "animals/BreedingSystem.h"
#include "animals/Bullet.h"
#include "animals/MeleeAnimal.h"
#include "animals/RangeAnimal.h"
#include "content/data/DesignDataLoader.h"
#include "designdata/GoogleDataSync.h"
#include "islands/IslandControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/ContentFixture.h"

using game::BaseAnimal;
using game::IslandControl;
using testing_support::ContentFixture;
using platform::Vector3;
using Type = BaseAnimal::Type;

namespace {

// Level 7 started, breeding held off; animals are added to the main island and paired by hand.
struct Arena {
  ContentFixture f;
  IslandControl* main = nullptr;

  // gtest's ASSERT macros cannot be used in a constructor, so a failed start only records failures
  // and main may stay null. Callers have to check it.
  Arena() : f(Options()) {
    EXPECT_EQ(f.status(), 0) << f.error();
    f.Step(2);
    EXPECT_TRUE(ContentFixture::PressStart());
    f.StepSeconds(1.0f);
    main = IslandControl::Instance.get();
    if (auto* system = ContentFixture::Find<game::BreedingSystem>("BreedingSystem")) system->breedingTimer = 1e9;
    if (main) main->maxAnimalAmount = 100;
  }
  // Static because it runs while f is still being initialised.
  static testing_support::ContentOptions Options() {
    testing_support::ContentOptions o;
    o.level = 7;
    return o;
  }
  // Needs main to be set. The animal arrives at the island's spawn position, then its side and
  // place are overwritten, so the offset counts from the island's own position.
  BaseAnimal* Add(const std::string& species, Type type, const Vector3& offset) {
    BaseAnimal* a = main->GetAdsAnimal(content::ShippedData()->FindCreature(species), main->GetSpawnPos());
    EXPECT_NE(a, nullptr) << species;
    if (!a) return nullptr;
    a->type = type;
    a->transform()->position(main->transform()->position() + offset);
    return a;
  }
  // An ally of `allySpecies` and an enemy of `enemySpecies`, `gap` apart on the main island.
  std::pair<BaseAnimal*, BaseAnimal*> Pair(const std::string& allySpecies, const std::string& enemySpecies,
                                           float gap = 8.0f) {
    EXPECT_NE(main, nullptr);
    if (!main) return {nullptr, nullptr};
    // The default gap of 8 puts the ally at x = -4 and the enemy at x = +4 from the island's
    // position. The braces also fix the order: the ally is added first.
    return {Add(allySpecies, Type::Ally, {-gap / 2, 0.0f, 0.0f}), Add(enemySpecies, Type::Enemy, {gap / 2, 0.0f, 0.0f})};
  }
  static std::vector<platform::GameObject*> Shots() { return platform::GameObject::FindGameObjectsWithTag("Projectile"); }
};

TEST(CombatMelee, BitesLandThroughTheHitBoxContact) {
  Arena a;
  auto [wolf, pig] = a.Pair("Wolf", "Pig");
  ASSERT_TRUE(wolf && pig);
  ASSERT_NE(dynamic_cast<game::MeleeAnimal*>(wolf), nullptr);
  const int hp = pig->hp;
  int hits = 0;
  pig->onDamageOrDead.Subscribe([&hits] { ++hits; });
  wolf->FindTarget(pig);
  pig->FindTarget(wolf);
  bool fought = false;
  // At most 360 frames, six seconds at 60 a second, ending early once three hits have landed.
  for (int i = 0; i < 60 * 6 && hits < 3; ++i) {
    a.f.Step();
    fought = fought || wolf->state() == BaseAnimal::State::Fighting;
  }
  EXPECT_TRUE(fought) << "the wolf never touched the pig's hit box";
  ASSERT_GE(hits, 3);
  // The damage is cut to a whole number per bite, before multiplying: an attack of 7.5 would cost
  // 21 over three bites, not 22. The sum also needs the pig to survive, since a death raises the
  // same event without a bite.
  const int bite = static_cast<int>(wolf->m_attackDamage());
  EXPECT_EQ(pig->hp, hp - hits * bite);
}

TEST(CombatMelee, TheAreaStrikeHitsOpposingAnimalsInsideTwiceAsHardAndSparesItsOwnSide) {
  Arena a;
  ASSERT_NE(a.main, nullptr);
  auto* wolf = dynamic_cast<game::MeleeAnimal*>(a.Add("Wolf", Type::Ally, {0.0f, 0.0f, 0.0f}));
  BaseAnimal* pig = a.Add("Pig", Type::Enemy, {0.0f, 0.0f, 1.0f});
  BaseAnimal* friendPig = a.Add("Pig", Type::Ally, {1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(wolf && pig && friendPig && wolf->skillBox);
  const int hp = pig->hp, friendHp = friendPig->hp;
  // Lets the three animals settle in their places before the box is switched on, so no one has to
  // walk into it.
  a.f.Step();
  wolf->skillBox->enabled(true);  // both already inside when it switches on
  a.f.Step(2);
  wolf->skillBox->enabled(false);
  // Doubling follows the truncation: 7.5 would give 14, not 15.
  EXPECT_EQ(pig->hp, hp - 2 * static_cast<int>(wolf->m_attackDamage()));
  EXPECT_EQ(friendPig->hp, friendHp);
}

TEST(CombatRange, AShotFliesToItsTargetAndHitsIt) {
  Arena a;
  auto [owl, pig] = a.Pair("Owl", "Pig");
  ASSERT_TRUE(owl && pig);
  ASSERT_NE(dynamic_cast<game::RangeAnimal*>(owl), nullptr);
  ASSERT_TRUE(owl->bullet);
  // The expected loss comes from the projectile's own attackDamage, not from the owl's
  // m_attackDamage as with a bite.
  const int damage = static_cast<int>(owl->bullet->attackDamage);
  ASSERT_GT(damage, 0);
  const int hp = pig->hp;
  owl->FindTarget(pig);
  // A shot seen between the two, nearer the pig in a later frame: it flies.
  float firstGap = -1.0f, lastGap = -1.0f;
  // Stops in the first frame that costs the pig health, so the final check sees one shot's damage.
  for (int i = 0; i < 60 * 4 && pig->hp == hp; ++i) {
    a.f.Step();
    for (platform::GameObject* shot : Arena::Shots()) {
      const float gap = platform::math::Distance(shot->transform()->position(), pig->transform()->position());
      // Negative means no shot has been seen yet, so this keeps the first distance while lastGap
      // is overwritten on each sighting.
      if (firstGap < 0.0f) firstGap = gap;
      lastGap = gap;
    }
  }
  ASSERT_GT(firstGap, 0.0f) << "no shot seen in flight";
  EXPECT_LT(lastGap, firstGap);
  EXPECT_EQ(owl->state(), BaseAnimal::State::Fighting);  // in reach: it stands and shoots
  EXPECT_EQ(pig->hp, hp - damage);
}

TEST(CombatRange, AShotAtATargetThatMovedAwayMissesAndIsGoneInThreeSeconds) {
  Arena a;
  auto [owl, pig] = a.Pair("Owl", "Pig");
  ASSERT_TRUE(owl && pig && owl->bullet);
  // Made by hand, one unit above the owl, and the owl is given no target, so the test controls
  // this single shot's timing.
  auto* shot = platform::Instantiate(owl->bullet.get(), owl->transform()->position() + Vector3(0, 1, 0),
                                     platform::kQuaternionIdentity, nullptr);
  shot->SetBullet(pig->transform(), owl);
  platform::Ref<game::Bullet> ref(shot);
  // Moved only after the shot was given its target, and sideways to the line between the two, so a
  // shot that followed the pig would still hit and fail the health check.
  pig->transform()->position(pig->transform()->position() + Vector3(0.0f, 0.0f, 6.0f));
  const int hp = pig->hp;
  a.f.StepSeconds(2.8f);
  EXPECT_TRUE(ref) << "gone before its time";
  // 3.2 s in total; with the check at 2.8 s this brackets the three-second lifetime.
  a.f.StepSeconds(0.4f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(pig->hp, hp);
}

TEST(CombatRange, ARangedAnimalWithoutAProjectileWarnsAndNeverHurts) {
  Arena a;
  auto [owl, pig] = a.Pair("Owl", "Pig", 6.0f);
  ASSERT_TRUE(owl && pig);
  owl->bullet = nullptr;
  const int hp = pig->hp;
  // Starts capturing before the owl gets its target, so the first warning is counted too.
  platform::LogCapture log;
  owl->FindTarget(pig);
  a.f.StepSeconds(4.0f);
  // Two or more warnings in four seconds show that the owl keeps trying to attack rather than
  // stopping after the first failure.
  EXPECT_GE(log.Count(platform::LogLevel::Warning, "no Bullet"), 2);
  EXPECT_EQ(pig->hp, hp);
}

}  // namespace
