// The stat block: effective values, power figure, set-up from the species and growth.
#include <gtest/gtest.h>

#include "animals/BaseCreature.h"
#include "levelflow/GameSettings.h"
#include "platform/core/Runtime.h"

using namespace game;

namespace {
// Builds a scene with one creature and checks how raw figures, combat multipliers and species data
// combine into the values a battle uses. The runtime is declared first, so it exists before the
// scene is built and is destroyed last. Loading the first scene runs the builder, which hands the
// shared combat record to GameSettings and fills in creature; the species is attached after that.
// ParseData then takes over the species figures, and tests that skip it set the raw fields
// themselves. The combat record is shared, so a test can change a multiplier midway and read the
// effect at once.
struct Fixture {
  platform::Runtime rt;
  std::shared_ptr<CombatSettingsData> combat = std::make_shared<CombatSettingsData>();
  std::shared_ptr<CreatureData> species = std::make_shared<CreatureData>();
  BaseCreature* creature = nullptr;

  Fixture() {
    // The builder captures this, so it may run only while this Fixture is alive.
    platform::SceneManager::SetSceneBuilder([this] {
      platform::GameObject::Create("GameSettings")->AddComponent<GameSettings>()->combatSettingsData = combat;
      creature = platform::GameObject::Create("Animal")->AddComponent<BaseCreature>();
    });
    platform::SceneManager::LoadFirstScene();
    creature->creatureData = species;
  }
};
}  // namespace

TEST(BaseCreatureTest, EffectiveValuesReadTheCombatRecordAtEachUse) {
  Fixture f;
  f.creature->ParseData();
  EXPECT_EQ(f.creature->m_maxHp(), 100);
  EXPECT_EQ(f.creature->hp, 100);
  EXPECT_FLOAT_EQ(f.creature->m_moveSpeed(), 6.0f);
  EXPECT_FLOAT_EQ(f.creature->m_attackSpeed(), 1.5f);

  // The hit-point multiplier is cut to a whole number before it applies.
  struct Case {
    float multiplier;
    int maxHp;
  };
  // From a raw maximum of 100, 1.9 counts as 1 and leaves 100, 2.5 counts as 2 and gives 200, and
  // 0.5 counts as 0 and gives 0.
  for (Case c : {Case{1.9f, 100}, Case{2.5f, 200}, Case{0.5f, 0}, Case{3.0f, 300}}) {
    f.combat->maxHpMultiplier = c.multiplier;
    EXPECT_EQ(f.creature->m_maxHp(), c.maxHp) << c.multiplier;
  }
  f.combat->maxHpMultiplier = 1.0f;
  f.combat->atkMultiplier = 2.0f;
  f.combat->atkSpeedMultiplier = 4.0f;
  f.combat->knockBackResistMultiplier = 0.5f;
  f.combat->moveSpeedMultiplier = 1.5f;
  // Damage is multiplied, 15 * 2 = 30, but attack speed is divided, 1.5 / 4 = 0.375: it is an
  // interval, so a higher multiplier shortens it.
  EXPECT_FLOAT_EQ(f.creature->m_attackDamage(), 30.0f);
  EXPECT_FLOAT_EQ(f.creature->m_attackSpeed(), 0.375f);
  EXPECT_FLOAT_EQ(f.creature->m_knockBack(), 0.5f);
  EXPECT_FLOAT_EQ(f.creature->m_moveSpeed(), 9.0f);
  EXPECT_FLOAT_EQ(f.creature->attackDamage, 15.0f) << "raw figures stay as they were";
  f.combat->atkSpeedMultiplier = 0.0f;
  EXPECT_TRUE(std::isinf(f.creature->m_attackSpeed()));
}

TEST(BaseCreatureTest, ZeroHitPointMultiplierMakesANewAnimalDead) {
  Fixture f;
  f.combat->maxHpMultiplier = 0.5f;
  f.creature->ParseData();
  // ParseData starts hp at the effective maximum, here 100 * 0 = 0 because 0.5 is cut to 0.
  EXPECT_EQ(f.creature->hp, 0);
  EXPECT_FALSE(f.creature->m_isAlive());
  f.creature->m_hp(-5);
  EXPECT_EQ(f.creature->hp, 0);
}

TEST(BaseCreatureTest, AskingWhetherADeadCreatureLivesStopsItsSequences) {
  Fixture f;
  f.creature->hp = 10;
  int ticks = 0;
  // The coroutine reads ticks through the lambda's capture after each suspension, so the lambda
  // must be a named local that outlives the stepping.
  auto ticker = [&]() -> platform::Coroutine {
    for (;;) {
      ++ticks;
      co_await platform::NextFrame{};
    }
  };
  platform::Coroutine running = f.creature->StartCoroutine(ticker());
  f.rt.StepFrames(3);
  EXPECT_TRUE(f.creature->m_isAlive());
  EXPECT_TRUE(running.IsRunning());
  // Writing the field directly stops nothing; the m_isAlive call below is what ends the sequence.
  f.creature->hp = 0;
  EXPECT_FALSE(f.creature->m_isAlive());
  EXPECT_FALSE(running.IsRunning());
  const int before = ticks;
  f.rt.StepFrames(3);
  EXPECT_EQ(ticks, before);
}

TEST(BaseCreatureTest, PowerIsTenthOfHitPointsPlusTruncatedRawDamage) {
  Fixture f;
  f.combat->atkMultiplier = 3.0f;
  struct Case {
    int hp;
    float damage;
    int power;
  };
  // Hit points use whole division and damage loses its fraction: 95 / 10 = 9 plus 15 gives 24, and
  // 9 / 10 = 0 plus 15 gives 15. The attack multiplier of 3 plays no part.
  for (Case c : {Case{95, 15.9f, 24}, Case{9, 15.9f, 15}, Case{0, 0.5f, 0}, Case{100, 12.0f, 22}}) {
    f.creature->hp = c.hp;
    f.creature->attackDamage = c.damage;
    EXPECT_EQ(f.creature->m_power(), c.power) << c.hp << " " << c.damage;
    EXPECT_EQ(f.creature->power, c.power);
  }
  f.creature->hp = 40;
  f.creature->SetPower();
  EXPECT_EQ(f.creature->power, 4 + 12);
}

TEST(BaseCreatureTest, GrowthRescalesFromTheSpeciesFigures) {
  {
  Fixture f;
  f.creature->ParseData();
  f.creature->hp = 60;
  f.creature->attackSpeed = 0.1f;  // e.g. a skill's burst; growth drops it
  f.creature->IncreaseStatus(1.5f);
  EXPECT_EQ(f.creature->maxHp, 150);
  // Current hit points grow by the same factor, 60 * 1.5 = 90, so the wounded share of 150 is
  // kept.
  EXPECT_EQ(f.creature->hp, 90);
  EXPECT_FLOAT_EQ(f.creature->attackDamage, 22.5f);
  EXPECT_FLOAT_EQ(f.creature->attackRange, 5.25f);
  EXPECT_FLOAT_EQ(f.creature->attackSpeed, 1.5f);
  EXPECT_FLOAT_EQ(f.creature->knockBack, 1.0f);
  EXPECT_FLOAT_EQ(f.creature->moveSpeed, 1.0f);
  }
  // The multiplier is absolute; current hit points take all of it.
  Fixture g;
  g.creature->ParseData();
  g.creature->IncreaseStatus(1.5f);
  g.creature->IncreaseStatus(2.0f);
  EXPECT_EQ(g.creature->maxHp, 200);
  // The maximum restarts from the species, 100 * 2 = 200, while hp compounds: 100 * 1.5 = 150,
  // then 150 * 2 = 300.
  EXPECT_EQ(g.creature->hp, 300);
}

TEST(BaseCreatureTest, SpeciesProjectileMakesTheAnimalRangedAndCarriesItsDamage) {
  {
  Fixture f;
  auto* projectileTemplate = platform::Templates::Create("Bullet_Test")->AddComponent<Bullet>();
  f.species->bullet.name = "Test";
  f.species->bullet.target = projectileTemplate;
  f.species->attackDamage = 21.5f;
  f.creature->attackType = BaseCreature::AttackType::Melee;
  f.creature->ParseData();
  EXPECT_EQ(f.creature->attackType, BaseCreature::AttackType::Range);
  EXPECT_EQ(f.creature->bullet.get(), projectileTemplate);
  // The damage is written into the template itself, not into a copy held by the creature.
  EXPECT_FLOAT_EQ(projectileTemplate->attackDamage, 21.5f);
  }
  // Without a projectile the template's attack type stays.
  Fixture g;
  g.creature->attackType = BaseCreature::AttackType::Range;
  g.creature->ParseData();
  EXPECT_EQ(g.creature->attackType, BaseCreature::AttackType::Range);
  g.creature->attackType = BaseCreature::AttackType::Melee;
  g.creature->ParseData();
  EXPECT_EQ(g.creature->attackType, BaseCreature::AttackType::Melee);
  EXPECT_FALSE(g.creature->bullet);
}
