#pragma once
// The stat block of every animal: the raw figures copied from the species record, the
// effective values (raw figures with the combat record's global multipliers, read at each use
// and never stored) and the power figure islands add up.
#include <memory>

#include "animals/Bullet.h"
#include "designdata/CombatSettingsData.h"
#include "designdata/CreatureData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class BaseCreature : public platform::Component {
 public:
  using AttackType = CreatureData::AttackType;
  enum class Size { S = 0, M = 1, L = 2 };

  int hp = 0;
  int maxHp = 0;
  float attackDamage = 0.0f;
  float attackSpeed = 0.0f;  // seconds between attacks
  float knockBack = 0.0f;
  float moveSpeed = 0.0f;
  float attackRange = 0.0f;
  AttackType attackType = AttackType::Melee;
  Size size = Size::S;
  int power = 0;
  platform::Ref<Bullet> bullet;
  std::shared_ptr<CreatureData> creatureData;

  // ---- effective values ----
  int m_hp() const { return hp; }
  void m_hp(int value) { hp = value < 0 ? 0 : value; }
  // maxHp times the multiplier cut to a whole number (1.9 acts as 1, 0.5 as 0).
  int m_maxHp() const;
  void m_maxHp(int value) { maxHp = value; }
  float m_attackDamage() const;
  void m_attackDamage(float value) { attackDamage = value; }
  float m_attackSpeed() const;
  void m_attackSpeed(float value) { attackSpeed = value; }
  float m_knockBack() const;
  void m_knockBack(float value) { knockBack = value; }
  float m_moveSpeed() const;
  void m_moveSpeed(float value) { moveSpeed = value; }
  float m_attackRange() const { return attackRange; }
  void m_attackRange(float value) { attackRange = value; }
  AttackType m_attackType() const { return attackType; }
  void m_attackType(AttackType value) { attackType = value; }
  Size m_size() const { return size; }
  void m_size(Size value) { size = value; }
  // hp / 10 plus the raw damage cut to a whole number; also stored in `power`.
  int m_power();
  void m_power(int value) { power = value; }
  // False when hp is 0 or less, and then every timed sequence of this creature is stopped.
  bool m_isAlive();

  // Copies the species figures; a species with a projectile writes this animal's raw damage
  // into the shared projectile template and makes the animal ranged.
  void ParseData();
  // Rescales from the species figures for a new size; `multiplier` is absolute.
  void IncreaseStatus(float multiplier);
  void SetPower() { m_power(); }

  // The combat record the effective values use: the game settings' one, else the defaults.
  static const CombatSettingsData& CombatSettings();
  static const char* SizeName(Size s);

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
