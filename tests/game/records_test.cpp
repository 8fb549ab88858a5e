// Refilling the design records from parsed sheets.
#include <gtest/gtest.h>

#include "designdata/GoogleDataSync.h"

using namespace game;

namespace {
// Builds sheets in memory, refills the design records from them and checks which cell values end
// up in which fields. Fixture pairs a holder of ready-made records with a complete set of sheets,
// and a test replaces or removes a sheet before parsing. The refill runs from settings to levels
// to species to projectiles and stops at the first SheetError without undoing earlier work.
// Several checks therefore depend on that order as well as on the cell values.
Sheet Grid(const std::string& title, const std::vector<std::vector<std::string>>& rows) {
  std::vector<CellEntry> cells;
  // Sheet cells count from 1, so rows[0][0] becomes row 1, column 1. Empty strings add no cell,
  // which makes an empty cell and an absent one the same to the parser.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) cells.push_back({static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]});
  return Sheet(title, cells);
}

// A holder with three species (one of them not among the sheet's flag columns), two levels
// and one projectile, and sheets that refill them all.
struct Fixture {
  // The records are created up front and refilled in place, so tests can reach them by index
  // afterwards.
  GoogleDataSync data;
  SheetMap sheets;

  Fixture() {
    data.settingsData = std::make_shared<GameSettingsData>();
    data.combatSettingsData = std::make_shared<CombatSettingsData>();
    // This order fixes the indices used throughout: Wolf 0, Pig 1, Unicorn 2. The species lists in
    // the levels follow it too.
    for (const char* name : {"Wolf", "Pig", "Unicorn"}) {
      auto c = std::make_shared<CreatureData>();
      c->creatureName = name;
      data.creatureDatas.push_back(c);
    }
    // The names match the cells in the Level column; a record whose row is absent makes the refill
    // throw.
    for (const char* name : {"Level 1", "Level 2"}) {
      auto l = std::make_shared<LevelData>();
      l->levelName = name;
      data.levelDatas.push_back(l);
    }
    data.bulletDatas.push_back(std::make_shared<BulletData>());
    // Rows may be shorter than the header: statusMuliplier has no Value3 cell, and its third
    // element is then expected to read 0.
    sheets["GameSettings"] = Grid("GameSettings", {{"Key", "Value", "Value2", "Value3"},
                                                   {"mainIslandMoveSpeed", "14"},
                                                   {"islandAbsorbPercentage", "0.5"},
                                                   {"initZoomSize", "30"},
                                                   {"zoomPercentageByIslandScale", "4"},
                                                   {"sizeScales", "1", "1.4", "1.8"},
                                                   {"statusMuliplier", "1", "1.5"},
                                                   {"passiveGrowthTime", "30", "40", "50"},
                                                   {"breedingCD", "12"},
                                                   {"matingDuration", "6"},
                                                   {"isTakeEnemy", "no"}});
    // Every combat key gets the value 2, so a knockbackCount of 2 can later serve as the sign that
    // the combat settings were refilled.
    std::vector<std::vector<std::string>> combat = {{"Key", "Value"}};
    for (const char* key : {"smashRate", "smashForce", "knockbackCount", "knockbackForce", "normalKnockbackForce",
                            "M_SizeResistance", "L_SizeResistance", "maxHpMultiplier", "atkMultiplier",
                            "atkSpeedMultiplier", "knockBackResistMultiplier", "moveSpeedMultiplier"})
      combat.push_back({key, "2"});
    sheets["CombatSettings"] = Grid("CombatSettings", combat);
    // The rows mix clean and awkward cells: a flag with spaces around it, a starting animal that
    // matches no species, and no flag column at all for Unicorn.
    sheets["LevelData"] = Grid("LevelData", {{"Level", "Map Size", "Enemy Island", "Starting Animal", "Wolf_Enemy",
                                              "Pig_Ally", "Tutorial", "bossPower", "boss"},
                                             {"Level 1", "1.5", "3", "Pig", " Yes ", "1", "Food", "0", ""},
                                             {"Level 2", "2", "4", "Dragon", "no", "", "", "50", "Wolf"}});
    sheets["AnimalData"] = Grid("AnimalData", {{"creatureName", "maxHp", "attackDamage", "attackType"},
                                               {"Wolf", "12.5", "12.5", "Melee"},
                                               {"Pig", "80", "9", "Range"},
                                               {"Unicorn", "1", "1", "Melee"}});
    sheets["BulletData"] = Grid("BulletData", {{"bulletName", "projectileSpeed"}, {"bullet", "44"}});
  }
  // The index counts from 0, so Level(0) is the record named "Level 1".
  LevelData& Level(int i) { return *data.levelDatas[i]; }
};

// Weights come out in species order, so {1, 0, 0} means that the wolf alone is enabled.
std::vector<float> Weights(const std::vector<LevelData::AnimalList>& list) {
  std::vector<float> w;
  for (const auto& e : list) w.push_back(e.weight);
  return w;
}
}  // namespace

TEST(RecordsTest, HolderRefillsEveryRecordWithTheCellRules) {
  Fixture f;
  f.data.Parse(f.sheets);

  const GameSettingsData& s = *f.data.settingsData;
  EXPECT_FLOAT_EQ(s.mainIslandMoveSpeed, 14.0f);
  EXPECT_EQ(s.sizeScales, (std::vector<float>{1.0f, 1.4f, 1.8f}));
  EXPECT_EQ(s.statusMuliplier, (std::vector<float>{1.0f, 1.5f, 0.0f})) << "an empty Value3 reads 0";
  EXPECT_EQ(s.passiveGrowthTime, (std::vector<float>{30, 40, 50}));
  EXPECT_FALSE(s.isTakeEnemy);
  EXPECT_EQ(f.data.combatSettingsData->knockbackCount, 2);
  EXPECT_FLOAT_EQ(f.data.combatSettingsData->moveSpeedMultiplier, 2.0f);

  LevelData& one = f.Level(0);
  EXPECT_FLOAT_EQ(one.mapScale, 1.5f);
  EXPECT_EQ(one.enemyIslandCount, 3);
  EXPECT_EQ(one.foodIslandCount, 0) << "a missing column reads 0, not the record default 3";
  EXPECT_EQ(one.tutorial, "Food");
  EXPECT_FALSE(one.IsBossLevel());
  // Every list holds each species once, in species order; the flags enable exactly the named ones.
  for (const auto* list : {&one.startAnimalList, &one.enemyList, &one.allyList}) {
    // The size has to hold before the loop below indexes the list, hence an assertion that stops
    // the test.
    ASSERT_EQ(list->size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ((*list)[i].animalData, f.data.creatureDatas[i]);
  }
  // The Starting Animal cell says Pig, the second species, so only the middle weight becomes 1.
  EXPECT_EQ(Weights(one.startAnimalList), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(Weights(one.enemyList), (std::vector<float>{1, 0, 0})) << "\" Yes \" enables the wolf";
  EXPECT_EQ(Weights(one.allyList), (std::vector<float>{0, 1, 0}));
  // This compares pointers: the level must refer to the holder's own record, not to an equal copy.
  EXPECT_EQ(one.GetStartingAnimal(), f.data.creatureDatas[1]);

  LevelData& two = f.Level(1);
  EXPECT_EQ(two.GetStartingAnimal(), nullptr) << "\"Dragon\" names no species";
  EXPECT_EQ(Weights(two.enemyList), (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(two.IsBossLevel());
  EXPECT_EQ(two.boss, "Wolf");

  // The same text, 12.5, stands in two columns. The whole-number field maxHp rejects it and reads
  // 0 rather than 12, while attackDamage keeps the fraction.
  const CreatureData& wolf = *f.data.creatureDatas[0];
  EXPECT_EQ(wolf.maxHp, 0) << "12.5 is not a whole number";
  EXPECT_FLOAT_EQ(wolf.attackDamage, 12.5f);
  EXPECT_FLOAT_EQ(wolf.moveSpeed, 0.0f) << "missing columns read 0";
  EXPECT_EQ(f.data.creatureDatas[1]->attackType, CreatureData::AttackType::Range);
  EXPECT_FLOAT_EQ(f.data.bulletDatas[0]->projectileSpeed, 44.0f);
}

TEST(RecordsTest, RefillKeepsSpeciesFlagVariantsStraight) {
  struct Case {
    std::string cell;
    bool enabled;
  };
  // Letter case and surrounding spaces do not matter, but the word must be one of the accepted
  // ones: "ok" leaves the species disabled just as "no" does.
  for (const Case& c : {Case{"Yes", true}, Case{" y ", true}, Case{"1", true}, Case{"TRUE", true}, Case{"no", false},
                        Case{"0", false}, Case{"", false}, Case{"ok", false}}) {
    // A new fixture per case keeps the weight set by one cell from being mistaken for the result
    // of the next.
    Fixture f;
    f.sheets["LevelData"] = Grid("LevelData", {{"Level", "Wolf_Enemy", "Starting Animal"},
                                               {"Level 1", c.cell, "Wolf"},
                                               {"Level 2", "", "Wolf"}});
    // Refilling the levels alone is enough here, because the species names come from the holder's
    // records and not from the AnimalData sheet.
    f.data.ParseLevel(f.sheets);
    EXPECT_EQ(f.Level(0).enemyList[0].weight > 0.0f, c.enabled) << "\"" << c.cell << "\"";
    EXPECT_EQ(f.Level(0).enemyList[2].weight, 0.0f) << "a species without flag columns stays disabled";
  }
}

TEST(RecordsTest, FailedRefillStopsAndKeepsWhatWasRefilledBefore) {
  struct Case {
    const char* what;
    std::function<void(SheetMap&)> breakSheets;
    // These flags tell which records must already have changed when the error is thrown.
    bool settingsRefilled, level1Refilled, level2Refilled, speciesRefilled;
  };
  const std::vector<Case> cases = {
      {"level 2 row missing",
       [](SheetMap& s) {
         // Only the first level has a row, so the refill gets through level 1 and fails on level 2
         // before it reaches the species.
         s["LevelData"] = Grid("LevelData", {{"Level", "Map Size"}, {"Level 1", "1.5"}});
       },
       true, true, false, false},
      {"AnimalData sheet missing", [](SheetMap& s) { s.erase("AnimalData"); }, true, true, true, false},
      {"attackType names no value",
       [](SheetMap& s) {
         // Wolf is refilled before "Bite" stops the run at Pig, so the first species already holds
         // 50 even though the sheet as a whole fails.
         s["AnimalData"] = Grid("AnimalData", {{"creatureName", "maxHp", "attackType"},
                                               {"Wolf", "50", "Melee"},
                                               {"Pig", "60", "Bite"},
                                               {"Unicorn", "70", "Melee"}});
       },
       true, true, true, true},
      {"breedingCD row missing",
       [](SheetMap& s) {
         // The rows up to passiveGrowthTime are present, so the failure comes in the middle of the
         // game settings, before the combat settings are touched.
         s["GameSettings"] = Grid("GameSettings", {{"Key", "Value"},
                                                   {"mainIslandMoveSpeed", "14"},
                                                   {"islandAbsorbPercentage", "0.5"},
                                                   {"initZoomSize", "30"},
                                                   {"zoomPercentageByIslandScale", "4"},
                                                   {"sizeScales", "1"},
                                                   {"statusMuliplier", "1"},
                                                   {"passiveGrowthTime", "1"}});
       },
       false, false, false, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.breakSheets(f.sheets);
    EXPECT_THROW(f.data.Parse(f.sheets), SheetError) << c.what;
    // Each probe compares a field with either its sheet value or its untouched default. Changing a
    // default such as maxHp 100, mapScale 1 or projectileSpeed 30 would upset these checks.
    EXPECT_EQ(f.data.combatSettingsData->knockbackCount == 2, c.settingsRefilled) << c.what;
    EXPECT_EQ(f.Level(0).mapScale == 1.5f, c.level1Refilled) << c.what;
    EXPECT_EQ(f.Level(1).mapScale != 1.0f, c.level2Refilled) << c.what;
    EXPECT_EQ(f.data.creatureDatas[0]->maxHp != 100, c.speciesRefilled) << c.what;
    EXPECT_FLOAT_EQ(f.data.bulletDatas[0]->projectileSpeed, 30.0f) << c.what << ": projectiles come last";
  }
  // The failing settings row stops after the fields before it.
  Fixture f;
  // The case is picked by position, so a new case inserted before it would change what this part
  // tests.
  cases[3].breakSheets(f.sheets);
  EXPECT_THROW(f.data.Parse(f.sheets), SheetError);
  EXPECT_FLOAT_EQ(f.data.settingsData->mainIslandMoveSpeed, 14.0f);
  // This sheet has just one value column, so the second and third elements are overwritten with 0.
  EXPECT_EQ(f.data.settingsData->sizeScales, (std::vector<float>{1.0f, 0.0f, 0.0f}));
}

TEST(RecordsTest, FeedWithTwoSheetsOfOneTitleIsAnError) {
  BulletData b;
  // Each cell is given as row, column and text, both counted from 1. The second entry holds only a
  // header, yet its repeated title is enough for the error.
  std::vector<WorksheetEntry> feed = {{"BulletData", {{1, 1, "bulletName"}, {2, 1, "bullet"}}},
                                      {"BulletData", {{1, 1, "bulletName"}}}};
  EXPECT_THROW(b.Parse(feed), SheetError);
  // With the duplicate gone, the cells added next complete the remaining sheet: the header at row
  // 1, column 2 and its value at row 2, column 2.
  feed.pop_back();
  feed[0].cells.push_back({1, 2, "projectileSpeed"});
  feed[0].cells.push_back({2, 2, "21"});
  b.Parse(feed);
  EXPECT_FLOAT_EQ(b.projectileSpeed, 21.0f);
}

TEST(RecordsTest, BossLevelAndStartingAnimalRules) {
  // The limit itself is excluded: 0 is no boss level, while 0.001 already is one.
  for (float power : {-1.0f, 0.0f, 0.001f, 100.0f}) {
    LevelData l;
    l.bossPower = power;
    EXPECT_EQ(l.IsBossLevel(), power > 0.0f) << power;
  }
  LevelData l;
  EXPECT_EQ(l.GetStartingAnimal(), nullptr);
  auto a = std::make_shared<CreatureData>(), b = std::make_shared<CreatureData>();
  // The first entry with a positive weight wins, not the heaviest. The 0 for a is skipped, b with
  // 0.5 is taken, and the later 1.0 is not considered.
  l.startAnimalList = {{a, 0, 0.0f}, {b, 0, 0.5f}, {a, 0, 1.0f}};
  EXPECT_EQ(l.GetStartingAnimal(), b);
}
