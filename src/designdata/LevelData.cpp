/*
 * Refills one level from its row of the level sheet and answers which species it starts with.
 * ParseData writes counts and texts straight into the fields but expresses species choices as
 * weights, 1 for on and 0 for off, on entries that already exist. It adds no entries, so the three
 * lists must be filled before it runs; an empty list stays empty.
 */
#include "designdata/LevelData.h"

namespace game {

namespace {
// Indexed by the numeric value of TutorialType, so the order must match the enumeration.
const std::array<const char*, 7> kTutorialNames{"None", "Basic", "Food", "Mating", "Boss", "Range", "CombatSpeed"};

void SetWeights(std::vector<LevelData::AnimalList>& list, const std::string& name, bool on) {
  for (auto& entry : list)
    if (entry.animalData && entry.animalData->creatureName == name) entry.weight = on ? 1.0f : 0.0f;
}
}  // namespace

const std::array<const char*, 19>& LevelData::SpeciesColumns() {
  static const std::array<const char*, 19> names{
      "Chicken", "Sheep",    "Pig",   "Fox",   "Wolf",    "Buffalo", "Rhino",   "Cheetah",  "Elephant", "Gorilla",
      "Owl",     "Snake",    "Tiger", "Zebra", "Gazelle", "Donkey",  "Ostrich", "Flamingo", "Hornbill"};
  return names;
}

std::shared_ptr<CreatureData> LevelData::GetStartingAnimal() const {
  for (const auto& entry : startAnimalList)
    if (entry.weight > 0.0f) return entry.animalData;
  return nullptr;
}

void LevelData::Parse(const SheetMap& sheets) { ParseData(RequireSheet(sheets, "LevelData")); }

void LevelData::ParseData(const Sheet& sheet) {
  // Throws before any field changes when the level has no row. A blank or missing cell below gives
  // 0 or empty text, not the field's initial value: an empty "Map Size" sets mapScale to 0, not 1.
  const Row row = RequireRow(sheet, "Level", levelName);
  mapScale = row.ParseFloat("Map Size", 0.0f);
  enemyIslandCount = row.ParseInt("Enemy Island", 0);
  neutralIslandCount = row.ParseInt("Neutral Island", 0);
  animalLogCount = row.ParseInt("Floating Log", 0);
  foodIslandCount = row.ParseInt("Food Island", 0);
  islandToPassLevelAmount = row.ParseInt("Island to Pass", 0);
  tutorial = row.ParseString("Tutorial");
  boss = row.ParseString("boss");
  bossPower = row.ParseFloat("bossPower", 0.0f);
  startAnimalAmount = row.ParseInt("Starting Amount", 0);
  enemyAmount = row.ParseInt("Enemies", 0);
  allyAmount = row.ParseInt("Allies", 0);

  const std::string starting = row.ParseString("Starting Animal");
  for (const char* name : SpeciesColumns()) {
    for (auto& entry : startAnimalList)
      entry.weight = (entry.animalData && entry.animalData->creatureName == starting) ? 1.0f : 0.0f;
    SetWeights(enemyList, name, row.ParseBool(std::string(name) + "_Enemy"));
    SetWeights(allyList, name, row.ParseBool(std::string(name) + "_Ally"));
  }
}

const char* LevelData::TutorialTypeName(TutorialType type) {
  // A negative value turns into a huge index here, so one range check covers both ends.
  const auto index = static_cast<size_t>(type);
  return index < kTutorialNames.size() ? kTutorialNames[index] : "None";
}

std::optional<LevelData::TutorialType> LevelData::FindTutorialType(const std::string& name) {
  for (size_t i = 0; i < kTutorialNames.size(); ++i)
    if (name == kTutorialNames[i]) return static_cast<TutorialType>(i);
  return std::nullopt;
}

}  // namespace game
