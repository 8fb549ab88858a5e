/*
 * Fills a creature's raw figures from its species record and derives the values combat uses.
 * ParseData and IncreaseStatus write the raw fields, and the getters apply the global multipliers
 * on each call. Current hp is the exception: ParseData stores it with the multiplier already in
 * it.
 */
#include "animals/BaseCreature.h"

#include "levelflow/GameSettings.h"
#include "platform/core/Json.h"

namespace game {

const CombatSettingsData& BaseCreature::CombatSettings() {
  // A static fallback, so the returned reference stays valid when no settings record is loaded.
  static const CombatSettingsData defaults;
  if (GameSettings::Instance && GameSettings::Instance->combatSettingsData)
    return *GameSettings::Instance->combatSettingsData;
  return defaults;
}

int BaseCreature::m_maxHp() const { return maxHp * static_cast<int>(CombatSettings().maxHpMultiplier); }

float BaseCreature::m_attackDamage() const { return attackDamage * CombatSettings().atkMultiplier; }

float BaseCreature::m_attackSpeed() const { return attackSpeed / CombatSettings().atkSpeedMultiplier; }

float BaseCreature::m_knockBack() const { return knockBack * CombatSettings().knockBackResistMultiplier; }

float BaseCreature::m_moveSpeed() const { return moveSpeed * 6.0f * CombatSettings().moveSpeedMultiplier; }

int BaseCreature::m_power() {
  // Uses current hp, so power falls with damage: 95 hp and 12.7 damage give 9 + 12 = 21.
  power = hp / 10 + static_cast<int>(attackDamage);
  return power;
}

bool BaseCreature::m_isAlive() {
  if (hp > 0) return true;
  StopAllCoroutines();
  return false;
}

void BaseCreature::ParseData() {
  const CreatureData* d = creatureData.get();
  if (!d) return;
  maxHp = d->maxHp;
  // Must follow the maxHp assignment, which m_maxHp() reads: 100 with a multiplier of 2 starts the
  // creature at 200 hp.
  m_hp(m_maxHp());
  attackDamage = d->attackDamage;
  attackSpeed = d->attackSpeed;
  knockBack = d->knockBack;
  moveSpeed = d->moveSpeed;
  attackRange = d->attackRange;
  if (Bullet* projectile = d->bullet.get()) {
    bullet = projectile;
    projectile->attackDamage = attackDamage;
    attackType = AttackType::Range;
  }
}

void BaseCreature::IncreaseStatus(float multiplier) {
  const CreatureData* d = creatureData.get();
  if (!d) return;
  // Starts from the record, not the field, so calls do not compound: 100 at 1.5 and later at 2
  // gives 200, not 300.
  maxHp = static_cast<int>(static_cast<float>(d->maxHp) * multiplier);
  m_hp(static_cast<int>(static_cast<float>(hp) * multiplier));
  attackDamage = d->attackDamage * multiplier;
  attackSpeed = d->attackSpeed;
  knockBack = d->knockBack;
  moveSpeed = d->moveSpeed;
  attackRange = d->attackRange * multiplier;
}

const char* BaseCreature::SizeName(Size s) {
  switch (s) {
    case Size::S: return "S";
    case Size::M: return "M";
    case Size::L: return "L";
  }
  // Reached only by a value outside the enum.
  return "S";
}

void BaseCreature::WriteState(platform::Json& out) const {
  out["creatureName"] = creatureData ? creatureData->creatureName : "";
  out["hp"] = hp;
  out["maxHp"] = maxHp;
  out["attackDamage"] = attackDamage;
  out["attackSpeed"] = attackSpeed;
  out["knockBack"] = knockBack;
  out["moveSpeed"] = moveSpeed;
  out["attackRange"] = attackRange;
  out["attackType"] = CreatureData::AttackTypeName(attackType);
  out["size"] = SizeName(size);
  out["power"] = power;
}

}  // namespace game
