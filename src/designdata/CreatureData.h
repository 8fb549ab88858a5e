#pragma once
// The design record of one species: base stats, side models, picture and projectile.
#include <string>

#include "designdata/Worksheet.h"
#include "platform/core/GameObject.h"

namespace game {

class Bullet;

class CreatureData : public Worksheet {
 public:
  enum class AttackType { Melee = 0, Range = 1 };

  std::string creatureName;
  NamedRef<platform::GameObject> allyForm;   // model template on the player's side
  NamedRef<platform::GameObject> enemyForm;  // model template for enemies and the boss
  int maxHp = 100;
  float attackDamage = 15.0f;
  float attackSpeed = 1.5f;
  float knockBack = 1.0f;
  float moveSpeed = 1.0f;
  float attackRange = 3.5f;
  AttackType attackType = AttackType::Melee;
  std::string thumbnail;       // picture name, e.g. "Thumbnail_Owl"
  NamedRef<Bullet> bullet;     // projectile template of a ranged species; name = its BulletData

  using Worksheet::Parse;
  // Refills from worksheet "AnimalData".
  void Parse(const SheetMap& sheets) override;
  // The first row whose "creatureName" is this species; throws SheetError when there is none
  // or when "attackType" names no AttackType value.
  void ParseAnimalData(const Sheet& sheet);

  static const char* AttackTypeName(AttackType type);
  // False when `text` is not exactly "Melee" or "Range".
  static bool TryParseAttackType(const std::string& text, AttackType& out);
};

}  // namespace game
