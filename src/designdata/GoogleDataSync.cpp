/*
 * Hands one set of worksheets to the design records it holds, one kind after another; each record
 * picks out its own worksheet. settingsData and combatSettingsData may be null and are then
 * skipped, while the entries of the three lists must not be null. Levels need preparing first,
 * because their species lists are built from creatureDatas.
 */
#include "designdata/GoogleDataSync.h"

namespace game {

void GoogleDataSync::Parse(const SheetMap& sheets) {
  ParseSettings(sheets);
  ParseCombatSettings(sheets);
  ParseLevel(sheets);
  ParseAnimalData(sheets);
  ParseBulletData(sheets);
}

void GoogleDataSync::ParseSettings(const SheetMap& sheets) {
  if (settingsData) settingsData->Parse(sheets);
}

void GoogleDataSync::ParseCombatSettings(const SheetMap& sheets) {
  if (combatSettingsData) combatSettingsData->Parse(sheets);
}

std::vector<LevelData::AnimalList> GoogleDataSync::DisabledSpeciesList() const {
  std::vector<LevelData::AnimalList> list;
  for (const auto& creature : creatureDatas) list.push_back({creature, 0, 0.0f});
  return list;
}

void GoogleDataSync::ParseLevel(const SheetMap& sheets) {
  for (const auto& level : levelDatas) {
    // LevelData::ParseData only changes weights on entries that already exist, so the lists must
    // be rebuilt before the refill below.
    level->startAnimalList = DisabledSpeciesList();
    level->allyList = DisabledSpeciesList();
    level->enemyList = DisabledSpeciesList();
  }
  for (const auto& level : levelDatas) level->Parse(sheets);
}

void GoogleDataSync::ParseAnimalData(const SheetMap& sheets) {
  for (const auto& creature : creatureDatas) creature->Parse(sheets);
}

void GoogleDataSync::ParseBulletData(const SheetMap& sheets) {
  for (const auto& bullet : bulletDatas) bullet->Parse(sheets);
}

// The first match wins, and the comparison is exact and case-sensitive.
std::shared_ptr<CreatureData> GoogleDataSync::FindCreature(const std::string& creatureName) const {
  for (const auto& creature : creatureDatas)
    if (creature->creatureName == creatureName) return creature;
  return nullptr;
}

std::shared_ptr<BulletData> GoogleDataSync::FindBullet(const std::string& bulletName) const {
  for (const auto& bullet : bulletDatas)
    if (bullet->bulletName == bulletName) return bullet;
  return nullptr;
}

}  // namespace game
