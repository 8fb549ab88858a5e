// What every animal shares in a fight: the attack gate's rate, hits landing after their delay,
// the knockback counter and its strong throws, smashes, death and the respawn as an ally.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animal_fixture.h"
#include "animals/MeleeAnimal.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using game::BaseAnimal;
using game::MeleeAnimal;
using platform::Vector3;
using Size = BaseAnimal::Size;
using Type = BaseAnimal::Type;

namespace {

struct Duel {
  animal_test::AnimalWorld w;
  MeleeAnimal* ally = nullptr;
  MeleeAnimal* enemy = nullptr;
  int events = 0;  // onDamageOrDead raised on the enemy

  Duel() {
    ally = w.Spawn(Type::Ally, {0.0f, 0.0f, 0.0f});
    enemy = w.Spawn(Type::Enemy, {3.0f, 0.0f, 0.0f});
    enemy->onDamageOrDead.Subscribe([this] { ++events; });
    // A free body that shows the knockback impulse as its velocity (mass 1).
    enemy->_rigidBody->isKinematic(false);
    enemy->_rigidBody->useGravity(false);
    enemy->_rigidBody->drag(0.0f);
    ally->_target = enemy;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) w.s.rt.Step();
  }
  // Velocity the enemy takes from one full-knockback hit of `damage` (lands at once).
  float FullHitSpeed(int damage) {
    enemy->_rigidBody->velocity(Vector3(0.0f));
    enemy->TakeDamage(damage, ally, true);
    return glm::length(enemy->_rigidBody->velocity());
  }
  // Velocity the enemy takes from one ordinary hit, stepped until it lands.
  float HitSpeed(int damage) {
    enemy->_rigidBody->velocity(Vector3(0.0f));
    const int before = events;
    enemy->TakeDamage(damage, ally, false);
    for (int i = 0; i < 120 && events == before; ++i) Step();
    EXPECT_EQ(events, before + 1);
    return glm::length(enemy->_rigidBody->velocity());
  }
};

TEST(CombatGate, AttacksComeOnePerIntervalPlusJitterAndNeverOnADeadOpponent) {
  Duel d;
  d.ally->attackSpeed = 1.0f;
  d.enemy->hp = 100000;
  std::vector<double> landed;
  d.enemy->onDamageOrDead.Subscribe([&landed] { landed.push_back(platform::Time::time()); });
  for (int i = 0; i < 60 * 12; ++i) {
    d.ally->OnAttack();
    d.Step();
  }
  ASSERT_GE(landed.size(), 8u);
  ASSERT_LE(landed.size(), 13u);
  const double frame = 1.0 / 60.0;
  for (size_t i = 1; i < landed.size(); ++i) {
    EXPECT_GE(landed[i] - landed[i - 1], 1.0 - 1e-6) << i;
    EXPECT_LE(landed[i] - landed[i - 1], 1.4 + 2 * frame) << i;
  }

  // A dead opponent: no attack, and reading it stops its pending sequences.
  d.enemy->hp = 0;
  const float cooldown = d.ally->_attackCooldown;
  d.Step(120);
  d.ally->OnAttack();
  EXPECT_EQ(d.ally->_attackCooldown, cooldown);
}

TEST(CombatDamage, PendingHitsStopAtTheKillingOneAndEachHitRaisesTheEvent) {
  Duel d;
  d.enemy->hp = 50;
  d.enemy->attackSpeed = 1.0f;  // hits land 0.4 s after they are dealt
  for (int i = 0; i < 3; ++i) d.enemy->TakeDamage(30, d.ally, false);
  EXPECT_EQ(d.enemy->hp, 50);  // nothing lands before the delay
  d.Step(30);
  EXPECT_EQ(d.enemy->hp, 0);
  EXPECT_EQ(d.enemy->state(), BaseAnimal::State::Dead);
  EXPECT_EQ(d.events, 3);  // two hits and the death: the third hit never lands
  d.Step(60);
  EXPECT_EQ(d.events, 3);

  // Dead, or from an attacker that is gone: nothing happens.
  d.enemy->TakeDamage(10, d.ally, true);
  d.enemy->TakeDamage(10, nullptr, true);
  EXPECT_EQ(d.events, 3);
}

TEST(CombatDamage, AHitOfZeroRaisesTheEventAndStillPushes) {
  Duel d;
  const int hp = d.enemy->hp;
  EXPECT_GT(d.FullHitSpeed(0), 0.0f);
  EXPECT_EQ(d.enemy->hp, hp);
  EXPECT_EQ(d.events, 1);
}

TEST(CombatKnockback, FullKnockbackIsStrongAndScaledBySizeAndHealth) {
  struct Case {
    Size size;
    int hpOverMax;  // hp after the hit, as a whole multiple of the maximum
    float factor;   // 2 - R - 0.25 Q
  };
  for (const Case& c : {Case{Size::S, 0, 1.0f}, Case{Size::M, 0, 0.75f}, Case{Size::L, 0, 0.5f},
                        Case{Size::S, 1, 0.75f}}) {
    Duel d;
    d.enemy->size = c.size;
    d.enemy->hp = d.enemy->maxHp * c.hpOverMax + 150;  // a hit of 100 leaves Q at hpOverMax
    const float kb = d.ally->m_knockBack();
    EXPECT_NEAR(d.FullHitSpeed(100), kb * c.factor * 375.0f, 1e-3f) << static_cast<int>(c.size);
    EXPECT_EQ(d.enemy->knockBackCounter, 0);
  }
}

TEST(CombatKnockback, CounterGrowsOnNormalPushesAndResetsOnStrongOnesWhichComeByTheFourthHit) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    platform::Random::InitState(seed);
    Duel d;
    d.enemy->hp = 100000;
    d.enemy->maxHp = 200000;  // Q stays 0
    const float kb = d.ally->m_knockBack();
    int strong = 0, normal = 0;
    for (int hit = 0; hit < 40; ++hit) {
      const int before = d.enemy->knockBackCounter;
      const float speed = d.HitSpeed(1);
      if (std::abs(speed - kb * 300.0f) < 1e-3f) {
        ++strong;
        EXPECT_EQ(d.enemy->knockBackCounter, 0);
      } else {
        ++normal;
        EXPECT_NEAR(speed, kb * 50.0f, 1e-3f);
        EXPECT_EQ(d.enemy->knockBackCounter, before + 1);
        EXPECT_LT(d.enemy->knockBackCounter, 4);
      }
    }
    EXPECT_GT(strong, 0) << seed;
    EXPECT_GT(normal, 0) << seed;
  }
}

TEST(CombatKnockback, ABoostedAttackersFirstHitIsStrongAndEndsTheBoost) {
  Duel d;
  d.ally->isBoost = true;
  d.ally->_agent->speed(d.ally->m_moveSpeed() * 1.35f);
  EXPECT_NEAR(d.HitSpeed(5), d.ally->m_knockBack() * 300.0f, 1e-3f);
  EXPECT_FALSE(d.ally->isBoost);
  EXPECT_FLOAT_EQ(d.ally->_agent->speed(), d.ally->m_moveSpeed());
  EXPECT_EQ(d.enemy->knockBackCounter, 0);
}

TEST(CombatSmash, OnlyAKillingBlowSmashesAndBiggerAnimalsLessOften) {
  struct Case {
    Size size;
    float percent;
  };
  platform::Random::InitState(7);
  Duel d;
  constexpr int kTries = 8000;
  for (const Case& c : {Case{Size::S, 15.0f}, Case{Size::M, 11.25f}, Case{Size::L, 7.5f}}) {
    d.enemy->size = c.size;
    d.enemy->hp = 0;
    int smashed = 0;
    for (int i = 0; i < kTries; ++i) smashed += d.enemy->IsSmash() ? 1 : 0;
    EXPECT_NEAR(100.0f * smashed / kTries, c.percent, 1.5f) << static_cast<int>(c.size);
  }
  d.enemy->size = Size::S;
  for (int hp : {1, d.enemy->maxHp - 1, d.enemy->maxHp, d.enemy->maxHp * 3}) {
    d.enemy->hp = hp;
    for (int i = 0; i < 500; ++i) ASSERT_FALSE(d.enemy->IsSmash()) << hp;
  }
}

// The capsule sits on the species model's root, the parent of the active model object.
platform::CapsuleCollider* Capsule(BaseAnimal* a) {
  return a->_animalObject->GetComponentInParent<platform::CapsuleCollider>();
}

TEST(CombatSmash, ASmashedAnimalLosesItsEdgeSensorAndCapsuleAndDies) {
  // Seeds until a killing blow smashes: the fall-off sensor and the capsule go with it.
  for (uint32_t seed = 1; seed < 200; ++seed) {
    platform::Random::InitState(seed);
    Duel d;
    d.enemy->hp = 10;
    d.enemy->fallOffColliderObject->SetActive(true);  // as in a battle
    d.FullHitSpeed(10);
    ASSERT_NE(Capsule(d.enemy), nullptr);
    ASSERT_EQ(d.enemy->state(), BaseAnimal::State::Dead);
    if (d.enemy->fallOffColliderObject->activeSelf()) {
      EXPECT_TRUE(Capsule(d.enemy)->enabled());
      continue;
    }
    EXPECT_FALSE(Capsule(d.enemy)->enabled());
    EXPECT_EQ(d.events, 2);  // the hit and the death
    return;
  }
  FAIL() << "no smash in 200 killing blows";
}

TEST(CombatDeath, DeathThrowsTheBodyShowsSmokeAndStopsTheAnimal) {
  Duel d;
  d.enemy->_target = d.ally;
  d.enemy->rDir = {3.0f, 4.0f, 0.0f};  // normalised to (0.6, 0.8, 0), then flattened
  d.enemy->_rigidBody->velocity(Vector3(0.0f));
  d.enemy->Dead();
  EXPECT_EQ(d.events, 1);
  EXPECT_EQ(d.enemy->state(), BaseAnimal::State::Dead);
  EXPECT_EQ(d.enemy->hp, 0);
  EXPECT_EQ(d.enemy->_target.get(), nullptr);
  EXPECT_FALSE(d.enemy->_boxCollider->enabled());
  EXPECT_FALSE(d.enemy->enabled());
  EXPECT_TRUE(d.enemy->smokeTrail->activeSelf());
  EXPECT_FALSE(d.enemy->_rigidBody->isKinematic());
  EXPECT_TRUE(d.enemy->_rigidBody->useGravity());
  const Vector3 v = d.enemy->_rigidBody->velocity();
  EXPECT_NEAR(v.x, 0.6f * 200.0f, 1e-3f);
  EXPECT_NEAR(v.y, 0.25f * 200.0f, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);

  // Nobody listening: the death says so.
  platform::LogCapture log;
  d.ally->Dead();
  EXPECT_EQ(log.Count(platform::LogLevel::Note, "NoEvent on dead" + d.ally->gameObject()->name), 1);
}

TEST(CombatRespawn, ARespawnedAllyKeepsItsScaleWithBaseStatsAtFullHealth) {
  Duel d;
  d.enemy->GetFood(true);
  d.enemy->GetFood(true);
  ASSERT_EQ(d.enemy->size, Size::L);
  const Vector3 scale = d.enemy->transform()->localScale();
  ASSERT_GT(d.enemy->maxHp, d.w.chicken->maxHp);
  d.enemy->creatureData->allyForm.target = animal_test::ModelTemplate();
  platform::GameObject* oldModel = d.enemy->_animalObject.get();
  d.enemy->_rigidBody->drag(4.0f);
  d.enemy->Dead();
  ASSERT_EQ(d.enemy->_rigidBody->drag(), 0.0f);
  d.enemy->RespawnAlly({3.0f, 0.0f, 0.0f});
  d.Step();
  EXPECT_NE(d.enemy->_animalObject.get(), oldModel);
  EXPECT_NE(d.enemy->_animalObject.get(), nullptr);
  EXPECT_EQ(d.enemy->transform()->localScale(), scale);
  EXPECT_EQ(d.enemy->size, Size::L);
  EXPECT_EQ(d.enemy->maxHp, d.w.chicken->maxHp);
  EXPECT_EQ(d.enemy->hp, d.w.chicken->maxHp);
  EXPECT_EQ(d.enemy->state(), BaseAnimal::State::Idling);
  EXPECT_TRUE(d.enemy->enabled());
  EXPECT_FALSE(d.enemy->_agent->enabled());
  EXPECT_EQ(d.enemy->_rigidBody->drag(), 4.0f);  // the body the throw released is given back
  EXPECT_FALSE(d.enemy->_rigidBody->useGravity());
}

}  // namespace
