/*
 * Replaces the combat tuning values with those of a key/value worksheet, one row lookup per field.
 */
#include "designdata/CombatSettingsData.h"

namespace game {

void CombatSettingsData::Parse(const SheetMap& sheets) { ParseCombatSettings(RequireSheet(sheets, "CombatSettings")); }

void CombatSettingsData::ParseCombatSettings(const Sheet& sheet) {
  // Looks the row up by key afresh each time, so the order of rows in the sheet does not matter.
  auto number = [&](const char* key) { return RequireRow(sheet, "Key", key).ParseFloat("Value", 0.0f); };
  // Fields are overwritten one by one: if a later lookup throws, the earlier ones keep their new
  // values.
  smashRate = number("smashRate");
  smashForce = number("smashForce");
  knockbackCount = RequireRow(sheet, "Key", "knockbackCount").ParseInt("Value", 0);
  knockbackForce = number("knockbackForce");
  normalKnockbackForce = number("normalKnockbackForce");
  M_SizeResistance = number("M_SizeResistance");
  L_SizeResistance = number("L_SizeResistance");
  maxHpMultiplier = number("maxHpMultiplier");
  atkMultiplier = number("atkMultiplier");
  atkSpeedMultiplier = number("atkSpeedMultiplier");
  knockBackResistMultiplier = number("knockBackResistMultiplier");
  moveSpeedMultiplier = number("moveSpeedMultiplier");
}

}  // namespace game
