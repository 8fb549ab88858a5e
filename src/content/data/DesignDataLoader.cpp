#include "content/data/DesignDataLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "generation/MapGenerator.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/Json.h"

namespace content {

using platform::Json;

namespace {

// Thrown inside the loader only; turned into the one error line LoadDesignData returns.
struct LoadError {
  std::string message;
};

// Reads one record object of one file and names both in every error.
class RecordReader {
 public:
  RecordReader(std::string file, std::string record, const Json& object, std::set<std::string> known)
      : file_(std::move(file)), record_(std::move(record)), object_(object) {
    if (!object_.is_object()) Fail("", "must be a JSON object");
    for (const auto& [key, value] : object_.items())
      if (!known.count(key)) Fail(key, "is not a field of this record");
  }

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    std::string where = file_ + ": " + record_;
    if (!field.empty()) where += ": field \"" + field + "\"";
    throw LoadError{where + ": " + problem};
  }

  bool Has(const std::string& field) const { return object_.contains(field); }
  const Json& At(const std::string& field) const { return object_.at(field); }

  void Int(const std::string& field, int& out) const {
    if (!Has(field)) return;
    const Json& v = At(field);
    if (!v.is_number_integer()) Fail(field, "must be a whole number, not " + Describe(v));
    const auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(field, "is out of range");
    out = static_cast<int>(n);
  }
  void Float(const std::string& field, float& out) const {
    if (!Has(field)) return;
    const Json& v = At(field);
    if (!v.is_number()) Fail(field, "must be a number, not " + Describe(v));
    out = v.get<float>();
  }
  void Bool(const std::string& field, bool& out) const {
    if (!Has(field)) return;
    const Json& v = At(field);
    if (!v.is_boolean()) Fail(field, "must be true or false, not " + Describe(v));
    out = v.get<bool>();
  }
  void String(const std::string& field, std::string& out) const {
    if (!Has(field)) return;
    const Json& v = At(field);
    if (!v.is_string()) Fail(field, "must be a text, not " + Describe(v));
    out = v.get<std::string>();
  }
  // A list of exactly `count` numbers; required.
  void FloatList(const std::string& field, size_t count, std::vector<float>& out) const {
    if (!Has(field)) Fail(field, "is missing; it needs " + std::to_string(count) + " numbers (sizes S, M, L)");
    const Json& v = At(field);
    if (!v.is_array()) Fail(field, "must be a list of " + std::to_string(count) + " numbers, not " + Describe(v));
    if (v.size() != count)
      Fail(field, "must hold exactly " + std::to_string(count) + " numbers (sizes S, M, L), not " +
                      std::to_string(v.size()));
    out.clear();
    for (const Json& item : v) {
      if (!item.is_number()) Fail(field, "must hold numbers only, not " + Describe(item));
      out.push_back(item.get<float>());
    }
  }

  static std::string Describe(const Json& v) {
    switch (v.type()) {
      case Json::value_t::null: return "null";
      case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
      case Json::value_t::string: return "the text " + v.dump();
      case Json::value_t::array: return "a list";
      case Json::value_t::object: return "an object";
      default: return v.dump();
    }
  }

 private:
  std::string file_, record_;
  const Json& object_;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError{path + ": cannot be read"};
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Name the line and column: designers edit these files by hand.
    size_t line = 1, column = 1;
    const size_t end = std::min(static_cast<size_t>(e.byte > 0 ? e.byte - 1 : 0), text.size());
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    if (auto cut = what.find("; "); cut != std::string::npos) what = what.substr(cut + 2);
    throw LoadError{path + ": malformed JSON at line " + std::to_string(line) + ", column " +
                    std::to_string(column) + ": " + what};
  }
}

// The list of record objects under `key` in a file's top-level object.
const Json& RecordList(const std::string& path, const Json& root, const std::string& key) {
  RecordReader top(path, "top level", root, {key});
  if (!top.Has(key)) top.Fail(key, "is missing");
  const Json& list = top.At(key);
  if (!list.is_array()) top.Fail(key, "must be a list of records, not " + RecordReader::Describe(list));
  return list;
}

// The record's key text: required, non-empty and unique in its file.
std::string RecordKey(const std::string& path, const Json& object, const std::string& keyField, size_t index,
                      const std::string& kind, std::set<std::string>& seen) {
  const std::string label = kind + " #" + std::to_string(index + 1);
  if (!object.is_object()) throw LoadError{path + ": " + label + ": must be a JSON object"};
  auto it = object.find(keyField);
  if (it == object.end()) throw LoadError{path + ": " + label + ": field " + Quoted(keyField) + ": is missing"};
  if (!it->is_string() || it->get<std::string>().empty())
    throw LoadError{path + ": " + label + ": field " + Quoted(keyField) + ": must be a non-empty text"};
  const std::string key = it->get<std::string>();
  if (!seen.insert(key).second)
    throw LoadError{path + ": " + kind + " " + Quoted(key) + ": field " + Quoted(keyField) + ": " + Quoted(key) +
                    " is used by an earlier record"};
  return key;
}

void LoadHolder(const std::string& folder, game::GoogleDataSync& data) {
  const std::string path = folder + "/GoogleDataSync.json";
  const Json root = ReadJsonFile(path);
  RecordReader r(path, "holder", root, {"spreadsheetId"});
  r.String("spreadsheetId", data.spreadsheetId);
  // The identifier becomes part of the spreadsheet feed address, so it may hold nothing else.
  const std::string& id = data.spreadsheetId;
  const bool plain = std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  if (id.size() != 44 || !plain) r.Fail("spreadsheetId", "must be 44 letters, digits or underscores");
}

void LoadSettings(const std::string& folder, game::GameSettingsData& s) {
  const std::string path = folder + "/GameSettings.json";
  const Json root = ReadJsonFile(path);
  RecordReader r(path, "game settings", root,
                 {"mainIslandMoveSpeed", "islandAbsorbPercentage", "initZoomSize", "zoomPercentageByIslandScale",
                  "sizeScales", "statusMuliplier", "passiveGrowthTime", "breedingCD", "matingDuration",
                  "isTakeEnemy"});
  r.Float("mainIslandMoveSpeed", s.mainIslandMoveSpeed);
  r.Float("islandAbsorbPercentage", s.islandAbsorbPercentage);
  r.Float("initZoomSize", s.initZoomSize);
  r.Float("zoomPercentageByIslandScale", s.zoomPercentageByIslandScale);
  r.FloatList("sizeScales", 3, s.sizeScales);
  r.FloatList("statusMuliplier", 3, s.statusMuliplier);
  r.FloatList("passiveGrowthTime", 3, s.passiveGrowthTime);
  r.Float("breedingCD", s.breedingCD);
  r.Float("matingDuration", s.matingDuration);
  r.Bool("isTakeEnemy", s.isTakeEnemy);
}

void LoadCombat(const std::string& folder, game::CombatSettingsData& c) {
  const std::string path = folder + "/CombatSettings.json";
  const Json root = ReadJsonFile(path);
  RecordReader r(path, "combat settings", root,
                 {"smashRate", "smashForce", "knockbackCount", "knockbackForce", "normalKnockbackForce",
                  "M_SizeResistance", "L_SizeResistance", "maxHpMultiplier", "atkMultiplier", "atkSpeedMultiplier",
                  "knockBackResistMultiplier", "moveSpeedMultiplier"});
  r.Float("smashRate", c.smashRate);
  r.Float("smashForce", c.smashForce);
  r.Int("knockbackCount", c.knockbackCount);
  r.Float("knockbackForce", c.knockbackForce);
  r.Float("normalKnockbackForce", c.normalKnockbackForce);
  r.Float("M_SizeResistance", c.M_SizeResistance);
  r.Float("L_SizeResistance", c.L_SizeResistance);
  r.Float("maxHpMultiplier", c.maxHpMultiplier);
  r.Float("atkMultiplier", c.atkMultiplier);
  r.Float("atkSpeedMultiplier", c.atkSpeedMultiplier);
  r.Float("knockBackResistMultiplier", c.knockBackResistMultiplier);
  r.Float("moveSpeedMultiplier", c.moveSpeedMultiplier);
}

void LoadBullets(const std::string& folder, game::GoogleDataSync& data) {
  const std::string path = folder + "/BulletData.json";
  const Json root = ReadJsonFile(path);
  std::set<std::string> seen;
  const Json& list = RecordList(path, root, "bulletDatas");
  for (size_t i = 0; i < list.size(); ++i) {
    auto b = std::make_shared<game::BulletData>();
    b->bulletName = RecordKey(path, list[i], "bulletName", i, "projectile", seen);
    RecordReader r(path, "projectile " + Quoted(b->bulletName), list[i], {"bulletName", "projectileSpeed"});
    r.Float("projectileSpeed", b->projectileSpeed);
    data.bulletDatas.push_back(std::move(b));
  }
}

void LoadCreatures(const std::string& folder, game::GoogleDataSync& data) {
  const std::string path = folder + "/AnimalData.json";
  const Json root = ReadJsonFile(path);
  std::set<std::string> seen;
  const Json& list = RecordList(path, root, "creatureDatas");
  for (size_t i = 0; i < list.size(); ++i) {
    auto c = std::make_shared<game::CreatureData>();
    c->creatureName = RecordKey(path, list[i], "creatureName", i, "species", seen);
    RecordReader r(path, "species " + Quoted(c->creatureName), list[i],
                   {"creatureName", "allyForm", "enemyForm", "maxHp", "attackDamage", "attackSpeed", "knockBack",
                    "moveSpeed", "attackRange", "attackType", "thumbnail", "bullet"});
    c->allyForm.name = c->creatureName + "_Ally";
    c->enemyForm.name = c->creatureName + "_Enemy";
    c->thumbnail = "Thumbnail_" + c->creatureName;
    r.String("allyForm", c->allyForm.name);
    r.String("enemyForm", c->enemyForm.name);
    r.Int("maxHp", c->maxHp);
    r.Float("attackDamage", c->attackDamage);
    r.Float("attackSpeed", c->attackSpeed);
    r.Float("knockBack", c->knockBack);
    r.Float("moveSpeed", c->moveSpeed);
    r.Float("attackRange", c->attackRange);
    std::string type = game::CreatureData::AttackTypeName(c->attackType);
    r.String("attackType", type);
    if (!game::CreatureData::TryParseAttackType(type, c->attackType))
      r.Fail("attackType", Quoted(type) + " is not an attack type (Melee or Range)");
    r.String("thumbnail", c->thumbnail);
    r.String("bullet", c->bullet.name);
    if (!c->bullet.name.empty() && !data.FindBullet(c->bullet.name))
      r.Fail("bullet", "no projectile named " + Quoted(c->bullet.name) + " in BulletData.json");
    data.creatureDatas.push_back(std::move(c));
  }
}

// One species list of a level, expanded to one entry per species in species order.
std::vector<game::LevelData::AnimalList> ReadSpeciesList(const RecordReader& r, const std::string& field,
                                                        const game::GoogleDataSync& data) {
  std::vector<game::LevelData::AnimalList> list = data.DisabledSpeciesList();
  if (!r.Has(field)) return list;
  const Json& v = r.At(field);
  if (!v.is_array()) r.Fail(field, "must be a list of species names, not " + RecordReader::Describe(v));
  std::set<std::string> named;
  for (const Json& item : v) {
    std::string name;
    float weight = 1.0f;
    int amount = 0;
    if (item.is_string()) {
      name = item.get<std::string>();
    } else if (item.is_object()) {
      for (const auto& [key, value] : item.items()) {
        if (key == "animalData" && value.is_string()) name = value.get<std::string>();
        else if (key == "weight" && value.is_number()) weight = value.get<float>();
        else if (key == "amount" && value.is_number_integer()) amount = value.get<int>();
        else r.Fail(field, "entry field " + Quoted(key) + " is unknown or of the wrong type");
      }
      if (name.empty()) r.Fail(field, "an entry has no \"animalData\" species name");
    } else {
      r.Fail(field, "entries must be species names, not " + RecordReader::Describe(item));
    }
    if (!named.insert(name).second) r.Fail(field, "names " + Quoted(name) + " twice");
    auto entry = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.animalData->creatureName == name; });
    if (entry == list.end()) r.Fail(field, "unknown species " + Quoted(name) + " (not in AnimalData.json)");
    entry->weight = weight;
    entry->amount = amount;
  }
  return list;
}

int EnabledCount(const std::vector<game::LevelData::AnimalList>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.weight > 0.0f; }));
}

void LoadLevels(const std::string& folder, game::GoogleDataSync& data) {
  const std::string path = folder + "/LevelData.json";
  const Json root = ReadJsonFile(path);
  std::set<std::string> seen;
  const Json& list = RecordList(path, root, "levelDatas");
  if (list.empty()) throw LoadError{path + ": top level: field \"levelDatas\": holds no level"};
  for (size_t i = 0; i < list.size(); ++i) {
    auto l = std::make_shared<game::LevelData>();
    l->levelName = RecordKey(path, list[i], "levelName", i, "level", seen);
    RecordReader r(path, "level " + Quoted(l->levelName), list[i],
                   {"level", "levelName", "mapScale", "tutorialType", "enemyIslandCount", "neutralIslandCount",
                    "animalLogCount", "foodIslandCount", "tutorial", "islandToPassLevelAmount", "boss", "bossPower",
                    "startAnimalAmount", "startAnimalList", "enemyAmount", "allyAmount", "animalList", "enemyList",
                    "allyList"});
    r.Int("level", l->level);
    r.Float("mapScale", l->mapScale);
    std::string tutorialType = game::LevelData::TutorialTypeName(l->tutorialType);
    r.String("tutorialType", tutorialType);
    if (auto t = game::LevelData::FindTutorialType(tutorialType)) l->tutorialType = *t;
    else r.Fail("tutorialType", Quoted(tutorialType) + " is not a tutorial type");
    r.Int("enemyIslandCount", l->enemyIslandCount);
    r.Int("neutralIslandCount", l->neutralIslandCount);
    r.Int("animalLogCount", l->animalLogCount);
    r.Int("foodIslandCount", l->foodIslandCount);
    r.String("tutorial", l->tutorial);
    if (!l->tutorial.empty() && !game::LevelData::FindTutorialType(l->tutorial))
      r.Fail("tutorial", Quoted(l->tutorial) + " names no tutorial (Boss, Food, Mating, Range, ... or empty)");
    r.Int("islandToPassLevelAmount", l->islandToPassLevelAmount);
    r.String("boss", l->boss);
    r.Float("bossPower", l->bossPower);
    r.Int("startAnimalAmount", l->startAnimalAmount);
    r.Int("enemyAmount", l->enemyAmount);
    r.Int("allyAmount", l->allyAmount);
    l->startAnimalList = ReadSpeciesList(r, "startAnimalList", data);
    l->animalList = ReadSpeciesList(r, "animalList", data);
    l->enemyList = ReadSpeciesList(r, "enemyList", data);
    l->allyList = ReadSpeciesList(r, "allyList", data);

    // What the level flow and the layout need to run the level at all.
    for (const auto& [field, value] : {std::pair<const char*, int>{"enemyIslandCount", l->enemyIslandCount},
                                       {"neutralIslandCount", l->neutralIslandCount},
                                       {"animalLogCount", l->animalLogCount},
                                       {"foodIslandCount", l->foodIslandCount},
                                       {"enemyAmount", l->enemyAmount},
                                       {"allyAmount", l->allyAmount}})
      if (value < 0) r.Fail(field, "must not be negative");
    if (EnabledCount(l->startAnimalList) != 1) r.Fail("startAnimalList", "must name exactly one starting species");
    if (l->startAnimalAmount < 1) r.Fail("startAnimalAmount", "must be at least 1");
    if (!l->boss.empty() && !data.FindCreature(l->boss))
      r.Fail("boss", "unknown species " + Quoted(l->boss) + " (not in AnimalData.json)");
    if (l->IsBossLevel() && l->boss.empty()) r.Fail("boss", "a boss level (bossPower above 0) needs a boss species");
    const int orbits = game::MapGenerator::OrbitCount(l->mapScale);
    if (l->enemyIslandCount > 0 && orbits < 2)
      r.Fail("mapScale", "is too small for enemy islands: they need at least 2 orbits (mapScale 0.6 or more)");
    if (l->enemyAmount > 0 && l->enemyIslandCount == 0)
      r.Fail("enemyAmount", "enemy animals need at least one enemy island");
    if (l->islandToPassLevelAmount > l->enemyIslandCount)
      r.Fail("islandToPassLevelAmount", "asks for more enemy islands than the level has (" +
                                            std::to_string(l->enemyIslandCount) + ")");
    if (const int share = MaxOuterOrbitShare(*l); share > 12)
      r.Fail("mapScale", "an outer orbit would hold " + std::to_string(share) +
                             " islands (at most 12): raise mapScale or lower the island counts");
    data.levelDatas.push_back(std::move(l));
  }
}

std::shared_ptr<game::GoogleDataSync>& Shipped() {
  static std::shared_ptr<game::GoogleDataSync> data;
  return data;
}

}  // namespace

std::string ShippedDataFolder() { return platform::AssetFolder() + "/data"; }

int MaxOuterOrbitShare(const game::LevelData& level) {
  const int orbits = game::MapGenerator::OrbitCount(level.mapScale);
  if (orbits < 2) return 0;
  const int pool = std::max(0, level.neutralIslandCount) + std::max(0, level.animalLogCount) +
                   3 * std::max(0, level.foodIslandCount);
  std::vector<int> innerSizes = {1, 2};
  if (level.tutorial == "Food") innerSizes = {0};
  int worst = 0;
  for (int innerSize : innerSizes) {
    int left = pool - std::min(innerSize, pool) + std::max(0, level.enemyIslandCount);
    for (int i = 1; i < orbits; ++i) {
      const int take = left / (orbits - i);
      worst = std::max(worst, take);
      left -= take;
    }
  }
  return worst;
}

std::shared_ptr<game::GoogleDataSync> LoadDesignData(const std::string& folder, std::string& error) {
  auto data = std::make_shared<game::GoogleDataSync>();
  data->settingsData = std::make_shared<game::GameSettingsData>();
  data->combatSettingsData = std::make_shared<game::CombatSettingsData>();
  try {
    LoadHolder(folder, *data);
    LoadSettings(folder, *data->settingsData);
    LoadCombat(folder, *data->combatSettingsData);
    LoadBullets(folder, *data);
    LoadCreatures(folder, *data);
    LoadLevels(folder, *data);
  } catch (const LoadError& e) {
    error = e.message;
    return nullptr;
  }
  // Every record starts with the holder's document identifier.
  const std::string id = data->spreadsheetId;
  data->settingsData->spreadsheetId = id;
  data->combatSettingsData->spreadsheetId = id;
  for (auto& b : data->bulletDatas) b->spreadsheetId = id;
  for (auto& c : data->creatureDatas) c->spreadsheetId = id;
  for (auto& l : data->levelDatas) l->spreadsheetId = id;
  return data;
}

std::shared_ptr<game::GoogleDataSync> ShippedData() { return Shipped(); }
void SetShippedData(std::shared_ptr<game::GoogleDataSync> data) { Shipped() = std::move(data); }

}  // namespace content
