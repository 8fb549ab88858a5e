/*
 * Refills a species' stats and attack type from the row matching `creatureName`, which must be set
 * first; models, picture and projectile stay as they are.
 */
#include "designdata/CreatureData.h"

namespace game {

void CreatureData::Parse(const SheetMap& sheets) { ParseAnimalData(RequireSheet(sheets, "AnimalData")); }

void CreatureData::ParseAnimalData(const Sheet& sheet) {
  const Row row = RequireRow(sheet, "creatureName", creatureName);
  maxHp = row.ParseInt("maxHp", 0);
  attackDamage = row.ParseFloat("attackDamage", 0.0f);
  attackSpeed = row.ParseFloat("attackSpeed", 0.0f);
  knockBack = row.ParseFloat("knockBack", 0.0f);
  moveSpeed = row.ParseFloat("moveSpeed", 0.0f);
  attackRange = row.ParseFloat("attackRange", 0.0f);
  const std::string type = row.ParseString("attackType");
  // By now the numeric stats are already replaced, so a bad type throws with those changed and
  // `attackType` still at its old value.
  if (!TryParseAttackType(type, attackType))
    throw SheetError("species \"" + creatureName + "\": \"attackType\" \"" + type + "\" is not Melee or Range");
}

const char* CreatureData::AttackTypeName(AttackType type) {
  return type == AttackType::Range ? "Range" : "Melee";
}

// Writes `out` only on a match, which lets callers pass a live field.
bool CreatureData::TryParseAttackType(const std::string& text, AttackType& out) {
  if (text == "Melee") out = AttackType::Melee;
  else if (text == "Range") out = AttackType::Range;
  else return false;
  return true;
}

}  // namespace game
