#pragma once
// The design record of one level: map size, island and animal counts, tutorial, boss and the
// species lists.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designdata/CreatureData.h"
#include "designdata/Worksheet.h"

namespace game {

class LevelData : public Worksheet {
 public:
  enum class TutorialType { None = 0, Basic = 1, Food = 2, Mating = 3, Boss = 4, Range = 5, CombatSpeed = 6 };

  // One entry of a species list; enabled when `weight` is above 0.
  struct AnimalList {
    std::shared_ptr<CreatureData> animalData;
    int amount = 0;
    float weight = 1.0f;
  };

  int level = 0;
  std::string levelName;
  float mapScale = 1.0f;
  TutorialType tutorialType = TutorialType::None;
  int enemyIslandCount = 2;
  int neutralIslandCount = 5;
  int animalLogCount = 3;
  int foodIslandCount = 3;
  std::string tutorial;
  int islandToPassLevelAmount = 2;
  std::string boss;
  float bossPower = 0.0f;
  int startAnimalAmount = 1;
  std::vector<AnimalList> startAnimalList;
  int enemyAmount = 6;
  int allyAmount = 4;
  std::vector<AnimalList> animalList;
  std::vector<AnimalList> enemyList;
  std::vector<AnimalList> allyList;

  bool IsBossLevel() const { return bossPower > 0.0f; }
  // The species of the first enabled starting entry, or nullptr.
  std::shared_ptr<CreatureData> GetStartingAnimal() const;

  using Worksheet::Parse;
  // Refills from worksheet "LevelData".
  void Parse(const SheetMap& sheets) override;
  // The first row whose "Level" is `levelName`: counts, texts, boss, and the species flags.
  void ParseData(const Sheet& sheet);

  // The species that have flag columns on the level sheet, in column order.
  static const std::array<const char*, 19>& SpeciesColumns();
  static const char* TutorialTypeName(TutorialType type);
  // Exact, case-sensitive match of a member name.
  static std::optional<TutorialType> FindTutorialType(const std::string& name);
};

}  // namespace game
