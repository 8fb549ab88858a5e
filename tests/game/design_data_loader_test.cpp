// Loading the shipped records, and the errors a broken data file gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "content/data/DesignDataLoader.h"

namespace fs = std::filesystem;
using game::LevelData;

namespace {
// Runs the design data loader on real files and reads the result back. The shipped folder is
// loaded untouched to check the campaign itself; the tests that need broken or incomplete input
// make a DataCopy, change, remove or swap a file in it, and load that folder instead. A refused
// load is expected to give a null pointer and put its reason in the caller's `error` string, while
// an accepted one gives an object whose records are then inspected. ReadFile supplies file text
// both to DataCopy::Edit and to the test that parses from memory without a folder.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of the shipped data folder in which one file can be replaced.
struct DataCopy {
  // The path depends on the process id alone, so two DataCopy objects alive at once in one process
  // would share a folder, and the second constructor would delete the first one's files. Keep one
  // at a time, as the loops below do by declaring it inside the loop body.
  fs::path dir;
  DataCopy() {
    dir = fs::temp_directory_path() / ("ark_data_" + std::to_string(::getpid()));
    // A run that ended without its destructor may have left a folder under the same process id.
    // Without this, copy_file would throw on the files already there, since it does not overwrite
    // by default.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The iteration does not descend and copy_file takes regular files, so this works as long as
    // the shipped folder is flat.
    for (const auto& entry : fs::directory_iterator(content::ShippedDataFolder()))
      fs::copy_file(entry.path(), dir / entry.path().filename());
  }
  // Also clears what a test put in a file's place, such as the pipe or the subfolder.
  ~DataCopy() { fs::remove_all(dir); }
  // Replaces the first occurrence of `from` in `file` by `to`.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(dir / file);
    auto at = text.find(from);
    // A failed ASSERT in a helper leaves the helper, not the test: the failure is recorded, the
    // file stays unedited and the caller goes on to load it. It fires when the shipped text no
    // longer contains `from` letter for letter, so changing a shipped figure can mean changing the
    // edits here too.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the loader opens it.
    std::ofstream(dir / file, std::ios::trunc) << text;
  }
};
}  // namespace

// Tests the shipped figures as much as the loader, so a change to the data files alone can make it
// fail.
TEST(DesignDataLoaderTest, ShippedCampaignIsComplete) {
  std::string error;
  auto data = content::LoadDesignData(content::ShippedDataFolder(), error);
  ASSERT_NE(data, nullptr) << error;

  // The 19 species of the level sheet's flag columns, each with distinct figures.
  ASSERT_EQ(data->creatureDatas.size(), 19u);
  // With the record count fixed at 19 above, finding every column name here leaves no room for a
  // duplicate or an unlisted species, provided the columns are 19 different names.
  std::set<std::string> names;
  for (const auto& c : data->creatureDatas) names.insert(c->creatureName);
  for (const char* name : LevelData::SpeciesColumns()) EXPECT_TRUE(names.count(name)) << name;
  int ranged = 0;
  for (const auto& c : data->creatureDatas) {
    if (c->attackType == game::CreatureData::AttackType::Range) {
      ++ranged;
      // Two separate conditions: a ranged species has to name a projectile, and that name has to
      // lead to a loaded record.
      EXPECT_FALSE(c->bullet.name.empty()) << c->creatureName << " shoots without a projectile";
      EXPECT_NE(data->FindBullet(c->bullet.name), nullptr);
    }
  }
  EXPECT_GE(ranged, 3);
  // The broken-file cases below rely on this as well: they edit the first "Range" entry in
  // AnimalData.json and expect the error to name Owl.
  EXPECT_EQ(data->FindCreature("Owl")->attackType, game::CreatureData::AttackType::Range);

  const auto& s = *data->settingsData;
  EXPECT_EQ(s.sizeScales.size(), 3u);
  EXPECT_EQ(s.statusMuliplier.size(), 3u);
  EXPECT_EQ(s.passiveGrowthTime.size(), 3u);
  EXPECT_FALSE(data->spreadsheetId.empty());
  // The id is held once for the whole data set and again on the level records; the first level
  // stands for the others here.
  EXPECT_EQ(data->levelDatas[0]->spreadsheetId, data->spreadsheetId);

  // A campaign: tutorials where their mechanic comes in, a boss every fifth level with a boss
  // from the level's enemy list, counts that never fall, every outer orbit within its slots.
  const auto& levels = data->levelDatas;
  ASSERT_GE(levels.size(), 30u);
  std::set<std::string> tutorials;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelData& l = *levels[i];
    // Levels count from 1 and the index from 0: index 4 gives n = 5, a boss level, and index 5
    // gives n = 6, which must not be one. The comparison below fails in both directions, for a
    // missing boss and for one on the wrong level.
    const int n = static_cast<int>(i) + 1;
    if (!l.tutorial.empty()) tutorials.insert(l.tutorial);
    EXPECT_EQ(l.IsBossLevel(), n % 5 == 0) << l.levelName;
    if (l.IsBossLevel()) {
      auto boss = std::find_if(l.enemyList.begin(), l.enemyList.end(),
                               [&](const auto& e) { return e.animalData->creatureName == l.boss; });
      // Has to stop the test, because the next line dereferences the iterator.
      ASSERT_NE(boss, l.enemyList.end()) << l.levelName;
      // Being in the list is not enough, since an entry may be there with weight 0, which means
      // disabled.
      EXPECT_GT(boss->weight, 0.0f) << l.levelName << ": the boss species also appears as an enemy";
    }
    EXPECT_LE(content::MaxOuterOrbitShare(l), 12) << l.levelName;
    EXPECT_NE(l.GetStartingAnimal(), nullptr) << l.levelName;
    // The first level has no predecessor. The comparisons allow equal values, so a figure may stay
    // level for a while but not drop.
    if (i > 0) {
      const LevelData& p = *levels[i - 1];
      EXPECT_GE(l.mapScale, p.mapScale) << l.levelName;
      EXPECT_GE(l.enemyIslandCount, p.enemyIslandCount) << l.levelName;
      // Neutral islands and animal logs are compared as a sum, so a level may trade one for the
      // other: going from 3 + 0 to 2 + 1 passes.
      EXPECT_GE(l.neutralIslandCount + l.animalLogCount, p.neutralIslandCount + p.animalLogCount) << l.levelName;
      EXPECT_GE(l.enemyAmount, p.enemyAmount) << l.levelName;
      EXPECT_GE(l.allyAmount, p.allyAmount) << l.levelName;
    }
  }
  for (const char* t : {"Food", "Mating", "Boss", "Range"}) EXPECT_TRUE(tutorials.count(t)) << t;
  EXPECT_EQ(levels[0]->tutorialType, LevelData::TutorialType::Basic);
  // Strictly more than four times: with the 2 enemies of level 1, the last level needs at least 9.
  EXPECT_GT(levels.back()->enemyAmount, 4 * levels[0]->enemyAmount);
}

// Each row makes one substitution in a fresh copy and loads it. As Edit changes the first match,
// the order of records in the shipped file decides which one breaks: the first "maxHp": 60 belongs
// to Chicken, so the error has to name Chicken.
TEST(DesignDataLoaderTest, BrokenFilesGetOneErrorNamingFileRecordAndField) {
  struct Case {
    // `from` must match the file exactly, spaces included. A trailing comma keeps a number whole:
    // "enemyAmount": 6, does not match an amount of 60.
    std::string file, from, to;
    // Each fragment has to occur somewhere in the error; their order is not checked.
    std::vector<std::string> mentions;
  };
  // The large numbers test different limits. 1e309 is beyond a double, whose largest value is
  // about 1.8e308, while 1e39 fits a double but not a float, which ends near 3.4e38.
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 if cut down to a signed integer.
  // The 100000 brackets are balanced, so depth is what the reader has to refuse there.
  const std::vector<Case> cases = {
      {"LevelData.json", "\"levelName\": \"Level 3\",", "\"levelName\": \"Level 3\",,",
       {"LevelData.json", "malformed JSON", "line 5"}},
      {"LevelData.json", "\"enemyList\": [\"Fox\", \"Wolf\"]", "\"enemyList\": [\"Fox\", \"Wolff\"]",
       {"LevelData.json", "level \"Level 5\"", "\"enemyList\"", "Wolff"}},
      {"LevelData.json", "\"enemyAmount\": 6,", "\"enemyAmount\": \"six\",",
       {"LevelData.json", "level \"Level 5\"", "\"enemyAmount\"", "whole number"}},
      {"LevelData.json", "\"mapScale\": 1.0,", "\"mapscale\": 1.0,",
       {"LevelData.json", "level \"Level 1\"", "\"mapscale\"", "not a field"}},
      {"LevelData.json", "\"tutorial\": \"Food\"", "\"tutorial\": \"food\"",
       {"LevelData.json", "level \"Level 3\"", "\"tutorial\""}},
      {"LevelData.json", "\"boss\": \"Wolf\"", "\"boss\": \"Dragon\"",
       {"LevelData.json", "level \"Level 5\"", "\"boss\"", "Dragon"}},
      {"LevelData.json", "\"neutralIslandCount\": 3,", "\"neutralIslandCount\": 40,",
       {"LevelData.json", "level \"Level 1\"", "at most 12"}},
      {"AnimalData.json", "\"bullet\": \"Feather\"", "\"bullet\": \"Quill\"",
       {"AnimalData.json", "species \"Owl\"", "\"bullet\"", "Quill"}},
      {"AnimalData.json", "\"attackType\": \"Range\"", "\"attackType\": \"Ranged\"",
       {"AnimalData.json", "species \"Owl\"", "\"attackType\""}},
      {"AnimalData.json", "\"maxHp\": 60,", "\"maxHp\": 60.5,",
       {"AnimalData.json", "species \"Chicken\"", "\"maxHp\""}},
      {"GameSettings.json", "[1.0, 1.35, 1.7]", "[1.0, 1.35]",
       {"GameSettings.json", "game settings", "\"sizeScales\"", "exactly 3"}},
      {"GameSettings.json", "\"isTakeEnemy\": true", "\"isTakeEnemy\": 1",
       {"GameSettings.json", "\"isTakeEnemy\"", "true or false"}},
      {"BulletData.json", "\"projectileSpeed\": 34", "\"projectileSpeed\": null",
       {"BulletData.json", "projectile \"Feather\"", "\"projectileSpeed\""}},
      {"CombatSettings.json", "\"knockbackCount\": 4", "\"knockbackCount\": 4.5",
       {"CombatSettings.json", "\"knockbackCount\""}},
      {"GoogleDataSync.json", "\"1ArkIsles", "\"../1ArkIsles",
       {"GoogleDataSync.json", "holder", "\"spreadsheetId\""}},

      // Numbers beyond a double, in each file, and nesting the reader would recurse through.
      {"LevelData.json", "\"mapScale\": 1.25,", "\"mapScale\": 1e309,",
       {"LevelData.json", "line 7", "1e309", "too large"}},
      {"AnimalData.json", "\"maxHp\": 60,", "\"maxHp\": -1e400,", {"AnimalData.json", "line 3", "-1e400"}},
      {"CombatSettings.json", "\"smashForce\": 200,", "\"smashForce\": 1e999,", {"CombatSettings.json", "1e999"}},
      {"GameSettings.json", "[1.0, 1.35, 1.7]", "[1.0, 1e400, 1.7]", {"GameSettings.json", "1e400"}},
      {"BulletData.json", "\"projectileSpeed\": 34", "\"projectileSpeed\": 1e309", {"BulletData.json", "1e309"}},
      {"GoogleDataSync.json", "\"spreadsheetId\"", "\"x\": 1e309, \"spreadsheetId\"",
       {"GoogleDataSync.json", "1e309"}},
      {"GameSettings.json", "\"isTakeEnemy\": true",
       "\"isTakeEnemy\": " + std::string(100000, '[') + std::string(100000, ']'),
       {"GameSettings.json", "line 11", "nest deeper than 32"}},

      // Counts, scales and stats outside their ranges.
      {"LevelData.json", "\"mapScale\": 1.0,", "\"mapScale\": 1e9,",
       {"level \"Level 1\"", "\"mapScale\"", "at most 10"}},
      {"LevelData.json", "\"mapScale\": 1.0,", "\"mapScale\": 0,", {"level \"Level 1\"", "\"mapScale\"", "above 0"}},
      {"LevelData.json", "\"foodIslandCount\": 1,", "\"foodIslandCount\": 1000000000,",
       {"level \"Level 1\"", "\"foodIslandCount\"", "from 0 to 100"}},
      {"LevelData.json", "\"neutralIslandCount\": 3,", "\"neutralIslandCount\": -1,",
       {"level \"Level 1\"", "\"neutralIslandCount\"", "from 0 to 100"}},
      {"LevelData.json", "\"enemyAmount\": 2,", "\"enemyAmount\": 1000000000,",
       {"level \"Level 1\"", "\"enemyAmount\"", "from 0 to 1000"}},
      {"LevelData.json", "\"startAnimalAmount\": 1,", "\"startAnimalAmount\": 0,",
       {"level \"Level 1\"", "\"startAnimalAmount\"", "from 1 to 1000"}},
      {"LevelData.json", "\"bossPower\": 100.0", "\"bossPower\": 1e39", {"level \"Level 5\"", "\"bossPower\""}},
      {"AnimalData.json", "\"maxHp\": 60,", "\"maxHp\": 0,", {"species \"Chicken\"", "\"maxHp\"", "from 1 to 100000"}},
      {"AnimalData.json", "\"maxHp\": 60,", "\"maxHp\": 18446744073709551615,", {"species \"Chicken\"", "\"maxHp\""}},
      {"AnimalData.json", "\"attackSpeed\": 1.0,", "\"attackSpeed\": 0,",
       {"species \"Chicken\"", "\"attackSpeed\"", "above 0"}},
      {"AnimalData.json", "\"moveSpeed\": 1.1,", "\"moveSpeed\": -1.1,", {"species \"Chicken\"", "\"moveSpeed\""}},
      {"BulletData.json", "\"projectileSpeed\": 34", "\"projectileSpeed\": -34",
       {"projectile \"Feather\"", "\"projectileSpeed\"", "above 0"}},
      {"GameSettings.json", "\"mainIslandMoveSpeed\": 12,", "\"mainIslandMoveSpeed\": -12,",
       {"game settings", "\"mainIslandMoveSpeed\""}},
      {"GameSettings.json", "[1.0, 1.35, 1.7]", "[1.0, 0, 1.7]", {"game settings", "\"sizeScales\"", "above 0"}},
      {"GameSettings.json", "\"islandAbsorbPercentage\": 0.4,", "\"islandAbsorbPercentage\": 1.5,",
       {"game settings", "\"islandAbsorbPercentage\"", "from 0 to 1"}},
      {"CombatSettings.json", "\"knockbackCount\": 4", "\"knockbackCount\": 1000000",
       {"combat settings", "\"knockbackCount\""}},
      {"CombatSettings.json", "\"maxHpMultiplier\": 1,", "\"maxHpMultiplier\": 0.5,",
       {"combat settings", "\"maxHpMultiplier\""}},
      {"CombatSettings.json", "\"atkSpeedMultiplier\": 1,", "\"atkSpeedMultiplier\": 0,",
       {"combat settings", "\"atkSpeedMultiplier\""}},
      {"LevelData.json", "\"enemyList\": [\"Fox\", \"Wolf\"]", "\"enemyList\": [{\"animalData\": \"Fox\", \"weight\": -1}]",
       {"level \"Level 5\"", "\"enemyList\"", "\"weight\"", "from 0 to 100"}},
      {"LevelData.json", "\"enemyList\": [\"Fox\", \"Wolf\"]",
       "\"enemyList\": [{\"animalData\": \"Fox\", \"amount\": 99999999999}]",
       {"level \"Level 5\"", "\"enemyList\"", "\"amount\""}},

      // Values no designer can mean.
      {"AnimalData.json", ", \"bullet\": \"Feather\"", "", {"species \"Owl\"", "\"bullet\"", "ranged"}},
      {"AnimalData.json", "{\"creatureName\": \"Chicken\", ", "{\"creatureName\": \"Chicken\", \"allyForm\": \"Dragon_Ally\", ",
       {"species \"Chicken\"", "\"allyForm\"", "Dragon_Ally"}},
      {"AnimalData.json", "\"creatureName\": \"Hornbill\"", "\"creatureName\": \"Dodo\"",
       {"species \"Dodo\"", "\"creatureName\"", "no model"}},
      {"LevelData.json", "\"enemyList\": [\"Chicken\"]", "\"enemyList\": []",
       {"level \"Level 1\"", "\"enemyList\"", "enemyAmount"}},
      {"LevelData.json", "\"allyList\": [\"Chicken\"]", "\"allyList\": []",
       {"level \"Level 1\"", "\"allyList\"", "allyAmount"}},
      {"LevelData.json", "\"level\": 3,", "\"level\": 4,", {"level \"Level 3\"", "\"level\"", "is 4"}},

      // A key given twice: in a record, in a settings file, in a list entry, at the top level.
      {"LevelData.json", "\"enemyAmount\": 6,", "\"enemyAmount\": 6, \"enemyAmount\": 7,",
       {"level \"Level 5\"", "\"enemyAmount\"", "twice"}},
      {"GameSettings.json", "\"breedingCD\": 15,", "\"breedingCD\": 15, \"breedingCD\": 16,",
       {"game settings", "\"breedingCD\"", "twice"}},
      {"LevelData.json", "\"enemyList\": [\"Fox\", \"Wolf\"]",
       "\"enemyList\": [{\"animalData\": \"Fox\", \"animalData\": \"Wolf\"}]",
       {"level \"Level 5\"", "\"enemyList\"", "\"animalData\" twice"}},
      {"AnimalData.json", "\"creatureDatas\": [", "\"creatureDatas\": [], \"creatureDatas\": [",
       {"AnimalData.json", "top level", "\"creatureDatas\"", "twice"}},

      // A field name with a line break is shown escaped: the error stays one line.
      {"LevelData.json", "\"mapScale\": 1.0,", "\"map\\nScale\": 1.0,", {"level \"Level 1\"", "not a field"}},
  };
  for (const Case& c : cases) {
    // Made anew for each row so that edits do not add up, and destroyed at the end of the pass,
    // before the next row uses the same path.
    DataCopy copy;
    copy.Edit(c.file, c.from, c.to);
    // Declared inside the loop so that text left from an earlier row cannot satisfy this one.
    std::string error;
    auto data = content::LoadDesignData(copy.dir.string(), error);
    // EXPECT rather than ASSERT, so one run reports all failing rows instead of stopping at the
    // first.
    EXPECT_EQ(data, nullptr) << c.file << ": " << c.to;
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "\"" << m << "\" not in: " << error;
    // The row with "map\\nScale" is the one that strains this: it writes a backslash and an n into
    // the file, which is valid JSON, and the line break appears when the reader decodes the key.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

TEST(DesignDataLoaderTest, MissingFieldsTakeTheRecordDefaults) {
  DataCopy copy;
  // The comma before the field goes with it, or the record would be malformed and fail for another
  // reason.
  copy.Edit("BulletData.json", "{\"bulletName\": \"Feather\", \"projectileSpeed\": 34}", "{\"bulletName\": \"Feather\"}");
  copy.Edit("CombatSettings.json", "\"smashRate\": 15,\n", "");
  std::string error;
  auto data = content::LoadDesignData(copy.dir.string(), error);
  ASSERT_NE(data, nullptr) << error;
  // The shipped value is 34, so 30 can come from the default alone. For smashRate below, the
  // removed value was 15 as well, so that line shows that the omission is accepted and does not
  // leave zero.
  EXPECT_FLOAT_EQ(data->FindBullet("Feather")->projectileSpeed, 30.0f);
  EXPECT_FLOAT_EQ(data->combatSettingsData->smashRate, 15.0f);
  // A species list left out is still one disabled entry per species.
  EXPECT_EQ(data->levelDatas[0]->animalList.size(), 19u);
  EXPECT_EQ(data->levelDatas[0]->animalList[0].weight, 0.0f);
  // A missing file is named too.
  fs::remove(copy.dir / "AnimalData.json");
  // The copy still carries both edits, but the load above accepted them, so the missing file is
  // what makes this one fail.
  EXPECT_EQ(content::LoadDesignData(copy.dir.string(), error), nullptr);
  EXPECT_NE(error.find("AnimalData.json"), std::string::npos) << error;
}

// Puts something in the place of LevelData.json that must be refused for what it is, with an error
// that names the file and the reason.
TEST(DesignDataLoaderTest, ReadsOnlyRegularFilesOfBoundedSize) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* mentions;
  };
  // In the oversized row the padding is legal JSON whitespace, so the text stays well formed. The
  // characters around it add 18 bytes to the cap.
  const std::vector<Case> cases = {
      // Opening a pipe for reading would wait for a writer that never comes.
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"a file over the size cap",
       [](const fs::path& p) { std::ofstream(p) << "{\"levelDatas\": []" << std::string(content::kMaxDesignFileBytes, ' ') << "}"; },
       "larger than the 1024 KiB"},
  };
  for (const Case& c : cases) {
    DataCopy copy;
    const fs::path file = copy.dir / "LevelData.json";
    // The name has to be free first, as mkfifo fails on an existing path.
    fs::remove(file);
    c.make(file);
    std::string error;
    EXPECT_EQ(content::LoadDesignData(copy.dir.string(), error), nullptr) << c.what;
    EXPECT_NE(error.find("LevelData.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
  }
}

TEST(DesignDataLoaderTest, TextsInMemoryLoadLikeTheFolderAndCopiesOwnTheirRecords) {
  content::DesignTexts texts;
  for (const char* file : content::DesignDataFiles()) texts[file] = ReadFile(fs::path(content::ShippedDataFolder()) / file);
  std::string error;
  // "memory" takes the place of the folder in error messages, as the last check of this test
  // shows.
  auto data = content::ParseDesignData(texts, "memory", error);
  ASSERT_NE(data, nullptr) << error;
  EXPECT_EQ(data->levelDatas.size(), content::LoadDesignData(content::ShippedDataFolder(), error)->levelDatas.size());

  // A copy has equal values in records of its own, and its species lists name its own species.
  auto copy = content::CopyDesignData(*data);
  ASSERT_EQ(copy->creatureDatas.size(), data->creatureDatas.size());
  // Compares the pointers, which must differ, while the next line compares the contents, which
  // must not.
  EXPECT_NE(copy->settingsData, data->settingsData);
  EXPECT_EQ(copy->settingsData->sizeScales, data->settingsData->sizeScales);
  EXPECT_NE(copy->FindBullet("Feather"), data->FindBullet("Feather"));
  EXPECT_EQ(copy->FindCreature("Owl")->bullet.name, "Feather");
  for (size_t i = 0; i < data->levelDatas.size(); ++i) {
    const LevelData& l = *copy->levelDatas[i];
    ASSERT_NE(&l, data->levelDatas[i].get());
    EXPECT_EQ(l.enemyAmount, data->levelDatas[i]->enemyAmount);
    // Compares addresses, not names: a copy whose entries still pointed at the species of `data`
    // would have the right names and yet fail here.
    for (const auto* list : {&l.startAnimalList, &l.enemyList, &l.allyList, &l.animalList})
      for (const auto& entry : *list) EXPECT_EQ(entry.animalData, copy->FindCreature(entry.animalData->creatureName));
  }
  copy->levelDatas[0]->enemyAmount = 99;
  // Level 1 ships with 2 enemies, so 99 could show up here only through a shared record.
  EXPECT_NE(data->levelDatas[0]->enemyAmount, 99);

  texts.erase("BulletData.json");
  EXPECT_EQ(content::ParseDesignData(texts, "memory", error), nullptr);
  EXPECT_EQ(error, "memory/BulletData.json: is missing");
}
