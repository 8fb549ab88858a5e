/*
 * Reloads the general game tuning from a key/value worksheet, where most keys use one value column
 * and three use several.
 */
#include "designdata/GameSettingsData.h"

namespace game {

void GameSettingsData::Parse(const SheetMap& sheets) { ParseSettings(RequireSheet(sheets, "GameSettings")); }

void GameSettingsData::ParseSettings(const Sheet& sheet) {
  auto number = [&](const char* key, const char* column) {
    return RequireRow(sheet, "Key", key).ParseFloat(column, 0.0f);
  };
  mainIslandMoveSpeed = number("mainIslandMoveSpeed", "Value");
  islandAbsorbPercentage = number("islandAbsorbPercentage", "Value");
  initZoomSize = number("initZoomSize", "Value");
  zoomPercentageByIslandScale = number("zoomPercentageByIslandScale", "Value");
  // Emptied first because the loop appends: without this, a second parse would leave six entries
  // in each list instead of three.
  sizeScales.clear();
  statusMuliplier.clear();
  passiveGrowthTime.clear();
  // The column order fixes the indices: "Value" fills entry 0, "Value2" entry 1 and "Value3" entry
  // 2, in step across the three lists.
  for (const char* column : {"Value", "Value2", "Value3"}) {
    sizeScales.push_back(number("sizeScales", column));
    statusMuliplier.push_back(number("statusMuliplier", column));
    passiveGrowthTime.push_back(number("passiveGrowthTime", column));
  }
  breedingCD = number("breedingCD", "Value");
  matingDuration = number("matingDuration", "Value");
  isTakeEnemy = RequireRow(sheet, "Key", "isTakeEnemy").ParseBool("Value");
}

}  // namespace game
