#pragma once
// The combat settings record: smash and knockback tuning and the global stat multipliers.
#include "designdata/Worksheet.h"

namespace game {

class CombatSettingsData : public Worksheet {
 public:
  float smashRate = 15.0f;
  float smashForce = 200.0f;
  int knockbackCount = 4;
  float knockbackForce = 300.0f;
  float normalKnockbackForce = 50.0f;
  float M_SizeResistance = 1.25f;
  float L_SizeResistance = 1.5f;
  float maxHpMultiplier = 1.0f;
  float atkMultiplier = 1.0f;
  float atkSpeedMultiplier = 1.0f;
  float knockBackResistMultiplier = 1.0f;
  float moveSpeedMultiplier = 1.0f;

  using Worksheet::Parse;
  // Refills from worksheet "CombatSettings".
  void Parse(const SheetMap& sheets) override;
  // Each field from the "Value" cell of its "Key" row, in declaration order.
  void ParseCombatSettings(const Sheet& sheet);
};

}  // namespace game
