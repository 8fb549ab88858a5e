#pragma once
// The holder of every design record, and the refill of all of them from one spreadsheet.
#include <memory>
#include <vector>

#include "designdata/BulletData.h"
#include "designdata/CombatSettingsData.h"
#include "designdata/CreatureData.h"
#include "designdata/GameSettingsData.h"
#include "designdata/LevelData.h"
#include "designdata/Worksheet.h"

namespace game {

class GoogleDataSync : public Worksheet {
 public:
  std::shared_ptr<GameSettingsData> settingsData;
  std::shared_ptr<CombatSettingsData> combatSettingsData;
  std::vector<std::shared_ptr<BulletData>> bulletDatas;
  std::vector<std::shared_ptr<LevelData>> levelDatas;      // in level order
  std::vector<std::shared_ptr<CreatureData>> creatureDatas;  // in species-list order

  using Worksheet::Parse;
  // Refills every record: settings, combat settings, levels, species, projectiles. Stops at the
  // first failure (SheetError); what was refilled before keeps its new values.
  void Parse(const SheetMap& sheets) override;

  void ParseSettings(const SheetMap& sheets);
  void ParseCombatSettings(const SheetMap& sheets);
  // Rebuilds every level's starting, ally and enemy lists (one disabled entry per species, in
  // `creatureDatas` order), then refills each level.
  void ParseLevel(const SheetMap& sheets);
  void ParseAnimalData(const SheetMap& sheets);
  void ParseBulletData(const SheetMap& sheets);

  // One disabled entry per species, in `creatureDatas` order.
  std::vector<LevelData::AnimalList> DisabledSpeciesList() const;

  // Lookups by key; nullptr when there is none of that name.
  std::shared_ptr<CreatureData> FindCreature(const std::string& creatureName) const;
  std::shared_ptr<BulletData> FindBullet(const std::string& bulletName) const;
};

}  // namespace game
