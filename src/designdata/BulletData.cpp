/*
 * Fills one projectile's speed from its sheet row, found by `bulletName`, so the name must be set
 * before parsing.
 */
#include "designdata/BulletData.h"

namespace game {

void BulletData::Parse(const SheetMap& sheets) { ParseData(RequireSheet(sheets, "BulletData")); }

void BulletData::ParseData(const Sheet& sheet) {
  projectileSpeed = RequireRow(sheet, "bulletName", bulletName).ParseFloat("projectileSpeed", 0.0f);
}

}  // namespace game
