/*
 * Turns six JSON design files into one game::GoogleDataSync, or into a single error line naming
 * the file and, where known, the record and field. The text is screened for depth and number size,
 * parsed with a watch for repeated keys, then read record by record through RecordReader, which
 * throws LoadError at the first problem; the public loaders catch it and return null with the
 * message. File order matters: species look up projectiles, and levels look up species, loaded
 * before them. The code also computes how crowded a map's outer orbits get, deep-copies a data set
 * and holds one shared set for the process.
 */
#include "content/data/DesignDataLoader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

#include "content/look/AnimalModels.h"
#include "generation/LevelGenerator.h"
#include "generation/MapGenerator.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/FileIO.h"
#include "platform/core/Json.h"

namespace content {

using game::LevelGenerator;
using game::MapGenerator;
using platform::Json;

namespace {

// Thrown inside the loader only; turned into the one error line LoadDesignData returns.
struct LoadError {
  // The complete line, file path included: the catch sites copy it to the caller's `error` without
  // adding anything.
  std::string message;
};

// Records nest five deep; the JSON reader recurses once per level of nesting.
constexpr int kMaxNesting = 32;

// Text from a data file for an error line: quoted, escaped (the line stays one line) and cut
// when long.
std::string Quoted(const std::string& text) {
  // Counted in bytes, so the cut can split a multi-byte character; the `replace` handler below
  // then writes a replacement mark where the default handler would throw.
  constexpr size_t kShown = 60;
  const bool cut = text.size() > kShown;
  std::string out = Json(cut ? text.substr(0, kShown) : text).dump(-1, ' ', false, Json::error_handler_t::replace);
  // The last character is the closing quote, so the dots land inside the quotes, directly after
  // the shown text.
  if (cut) out.insert(out.size() - 1, "...");
  return out;
}

// %.10g drops trailing zeros, so limits read the way a designer would type them: 86400 prints as
// "86400", where std::to_string would give "86400.000000".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// The values a numeric field accepts.
struct Range {
  // Both ends are accepted values unless `aboveMin` takes `min` out.
  double min, max;
  bool aboveMin = false;  // `min` itself is outside

  // With {0, 100, true}, 0 fails and 0.001 passes; with {0, 100}, 0 passes too. 100 passes in
  // both.
  bool Holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  std::string Text() const;
};

// Kept as a double, because values are compared as doubles before they are narrowed to float.
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr Range kAnyFloat{-kFloatMax, kFloatMax};

// Completes the phrase "must be ..." in Checked: {0, 1} gives "from 0 to 1", and {0, 100, true}
// gives "above 0 and at most 100".
std::string Range::Text() const {
  if (min == kAnyFloat.min && max == kAnyFloat.max) return "within a float's range (about -3.4e38 to 3.4e38)";
  return aboveMin ? "above " + Number(min) + " and at most " + Number(max) : "from " + Number(min) + " to " + Number(max);
}
constexpr Range kSeconds{0, 86400};  // times and cool-downs: at most a day
constexpr Range kMultiplier{0, 100};
// This limit and the next come from the generators' own constants, so a change there moves what
// the loader accepts.
constexpr Range kIslandCount{0, MapGenerator::kMaxIslandCount};
constexpr Range kAnimalAmount{0, LevelGenerator::kMaxAnimalAmount};

// One parsed file: its path for errors, its JSON, and the objects that gave a key twice.
struct Document {
  // Prefix of the error messages about this file.
  std::string path;
  Json root;
  // By the address of the object's member table, which stays put while the parsed tree is
  // moved (never copied) around.
  std::map<const Json::object_t*, std::string> repeatedKeys;

  // The first key `object` gives twice, or nullptr.
  const std::string* RepeatedKey(const Json& object) const {
    // get_ref throws on a value that is not an object, so other values are answered here.
    if (!object.is_object()) return nullptr;
    // Finds objects of this document's own tree only. A copied Json has a member table at another
    // address, and its repeated keys would go unnoticed.
    auto it = repeatedKeys.find(&object.get_ref<const Json::object_t&>());
    return it == repeatedKeys.end() ? nullptr : &it->second;
  }
};

// Lines and columns count from 1, and columns count bytes, so a multi-byte character moves the
// column by more than one.
std::string Place(const std::string& path, size_t line, size_t column) {
  return path + ": at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Refuses, with their place, what the JSON reader would not report well: nesting deeper than
// kMaxNesting (the reader recurses) and numbers beyond a double (it throws without a place).
void ScreenText(const std::string& path, const std::string& text) {
  // Lists and objects open at this point; the top-level object makes it 1.
  int depth = 0;
  size_t line = 1, column = 1;
  platform::JsonStringState strings;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The string state carries over from one character to the next, so this test has to run first
    // and in text order. Brackets and digits inside quotes then never reach the branches below.
    if (strings.Inside(c)) {
      // texts hold no nesting and no numbers
    } else if (c == '[' || c == '{') {
      // The 32nd level still passes and the 33rd is refused, at the place of its opening bracket.
      if (++depth > kMaxNesting)
        throw LoadError{Place(path, line, column) + ": lists and objects nest deeper than " +
                        std::to_string(kMaxNesting)};
    } else if (c == ']' || c == '}') {
      // A stray closer can take the depth below zero. That hides no deep nesting from the parser,
      // which stops with an error at that same closer.
      --depth;
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      const platform::JsonNumberToken number = platform::ScanJsonNumber(text, i);
      if (number.beyondDouble)
        throw LoadError{Place(path, line, column) + ": the number " + Quoted(text.substr(i, number.length)) +
                        " is too large (numbers go up to about 1.8e308)"};
      // Jumps over the whole token, so its later digits are not scanned as new numbers. For "12.5"
      // at column 5 the column becomes 9 and `i` moves on by 3; the loop's own step adds the
      // fourth. `continue` skips the column count below, which would add one more.
      column += number.length;
      i += number.length - 1;
      continue;
    }
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// Screening has to come before the parse, because the key tables below are sized for kMaxNesting
// levels. A repeated key is only noted here; it is refused when a RecordReader or ReadSpeciesList
// meets the object.
Document ParseDocument(const std::string& path, const std::string& text) {
  ScreenText(path, text);
  Document doc;
  doc.path = path;
  // Keys seen and the first repeated one, per open object by depth.
  std::vector<std::set<std::string>> keys(kMaxNesting + 2);
  // Slots run from 0 to 33. The keys of an object at the deepest allowed level arrive with depth
  // 32, so they still have a slot.
  std::vector<std::string> repeated(kMaxNesting + 2);
  // The parser reports an object's start and end with the depth outside it and its keys with the
  // depth inside. For the top-level object that is 0, 1 and 0, so `d + 1` at start and end and `d`
  // at a key name the same slot, 1.
  auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    const size_t d = static_cast<size_t>(depth);
    if (d + 1 >= keys.size()) return true;  // deeper than screened: cannot happen
    switch (event) {
      case Json::parse_event_t::object_start:
        // Objects at the same depth share a slot, such as the records of one list. Without the
        // clearing, the second record's "level" would count as a repeat of the first one's.
        keys[d + 1].clear();
        repeated[d + 1].clear();
        break;
      case Json::parse_event_t::key:
        // The parsed object holds one value per key, so a repeat can be noticed only while
        // parsing. The first repeated key is kept and later ones are ignored.
        if (!keys[d].insert(parsed.get<std::string>()).second && repeated[d].empty())
          repeated[d] = parsed.get<std::string>();
        break;
      case Json::parse_event_t::object_end:
        // Noted at the end of the object because at its start the parser has no finished value to
        // pass, and so no member table whose address could serve as the key.
        if (!repeated[d + 1].empty()) doc.repeatedKeys[&parsed.get_ref<const Json::object_t&>()] = repeated[d + 1];
        break;
      default:
        break;
    }
    // Keeps the value in the tree; returning false would drop it.
    return true;
  };
  try {
    doc.root = Json::parse(text, watch);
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
    // Keeps what follows the first "; " of the library's message, which drops its prefix and its
    // own position. A message without that separator stays whole.
    if (auto cut = what.find("; "); cut != std::string::npos) what = what.substr(cut + 2);
    throw LoadError{path + ": malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                    ": " + what};
  } catch (const Json::exception& e) {
    // parse_error derives from this exception type, so this handler has to stand second. It has no
    // position to give and only strips the bracketed identifier from the message.
    std::string what = e.what();
    if (auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    throw LoadError{path + ": malformed JSON: " + what};
  }
  return doc;
}

// Reads a regular file of at most kMaxDesignFileBytes, so a pipe or a device in the data
// folder cannot stall the start.
std::string ReadDesignFile(const std::string& path) {
  // `why` is filled in for the message of the last case; the named cases bring their own wording.
  std::string text, why;
  switch (platform::ReadFileStatus(path, kMaxDesignFileBytes, text, why)) {
    case platform::ReadStatus::Ok: return text;
    case platform::ReadStatus::NotRegular: throw LoadError{path + ": is not a regular file"};
    // The shift turns bytes into whole KiB, so a limit of 2048 bytes would read as 2.
    case platform::ReadStatus::TooLarge:
      throw LoadError{path + ": is larger than the " + std::to_string(kMaxDesignFileBytes >> 10) +
                      " KiB a design file may hold"};
    default: throw LoadError{path + ": cannot be read: " + why};
  }
}

// Reads one record object of one file and names both in every error.
class RecordReader {
 public:
  // Keeps references to `doc` and `object`, so both must outlive the reader. `known` lists the
  // fields the record may have: a misspelled name is refused here instead of quietly leaving a
  // default in place. A new field therefore has to be added to this set as well as read.
  RecordReader(const Document& doc, std::string record, const Json& object, std::set<std::string> known)
      : doc_(doc), record_(std::move(record)), object_(object) {
    // Comes before the loop over the fields, since items() on a list would yield positions and
    // report them as unknown fields.
    if (!object_.is_object()) Fail("", "must be a JSON object");
    if (const std::string* key = doc_.RepeatedKey(object_)) Fail(*key, "is given twice; keep one");
    for (const auto& [key, value] : object_.items())
      if (!known.count(key)) Fail(key, "is not a field of this record");
  }

  // Joins path, record, field and problem with ": ", and leaves the field out when it is empty,
  // which blames the record itself. Because it never returns, callers go on after a failed check
  // without an else.
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    std::string where = doc_.path + ": " + record_;
    if (!field.empty()) where += ": field " + Quoted(field);
    throw LoadError{where + ": " + problem};
  }

  bool Has(const std::string& field) const { return object_.contains(field); }
  // Call Has first: a missing field makes at() throw the library's own exception, which the catch
  // for LoadError in ParseDesignData does not take.
  const Json& At(const std::string& field) const { return object_.at(field); }
  // For objects nested inside a record, which the constructor's check does not reach.
  const std::string* RepeatedKey(const Json& object) const { return doc_.RepeatedKey(object); }

  // Whole numbers within `range` (a range inside the int32 values).
  void Int(const std::string& field, int& out, Range range) const {
    // An absent field leaves `out` as it was, so the value the caller put there acts as the
    // default. Float, Bool and String work the same way.
    if (!Has(field)) return;
    const Json& v = At(field);
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as a floating-point number
    // and refused.
    if (!v.is_number_integer()) Fail(field, "must be a whole number, not " + Describe(v));
    // The range is checked on the wide value, so a number such as 4294967297 is refused and cannot
    // wrap to 1.
    out = static_cast<int>(Checked(field, v, range));
  }
  // Numbers within `range` (a range inside the float values).
  void Float(const std::string& field, float& out, Range range) const {
    if (!Has(field)) return;
    const Json& v = At(field);
    // Whole numbers pass too, so 5 is as good as 5.0.
    if (!v.is_number()) Fail(field, "must be a number, not " + Describe(v));
    out = static_cast<float>(Checked(field, v, range));
  }
  void Bool(const std::string& field, bool& out) const {
    if (!Has(field)) return;
    const Json& v = At(field);
    if (!v.is_boolean()) Fail(field, "must be true or false, not " + Describe(v));
    out = v.get<bool>();
  }
  // An empty text is accepted here; callers that need content check it themselves.
  void String(const std::string& field, std::string& out) const {
    if (!Has(field)) return;
    const Json& v = At(field);
    if (!v.is_string()) Fail(field, "must be a text, not " + Describe(v));
    out = v.get<std::string>();
  }
  // A list of exactly `count` numbers within `range`; required.
  void FloatList(const std::string& field, size_t count, std::vector<float>& out, Range range) const {
    // Unlike the single-value readers this one has no default to fall back on, so absence is an
    // error.
    if (!Has(field)) Fail(field, "is missing; it needs " + std::to_string(count) + " numbers (sizes S, M, L)");
    const Json& v = At(field);
    if (!v.is_array()) Fail(field, "must be a list of " + std::to_string(count) + " numbers, not " + Describe(v));
    if (v.size() != count)
      Fail(field, "must hold exactly " + std::to_string(count) + " numbers (sizes S, M, L), not " +
                      std::to_string(v.size()));
    // Drops whatever the list held before, so that it ends with exactly `count` entries.
    out.clear();
    for (const Json& item : v) {
      if (!item.is_number()) Fail(field, "must hold numbers only, not " + Describe(item));
      out.push_back(static_cast<float>(Checked(field, item, range)));
    }
  }

  // The value of number `v`, refused outside `range` before any narrowing.
  double Checked(const std::string& field, const Json& v, Range range, const std::string& entryField = "") const {
    // `entryField` names a key inside a list entry. With it a message reads: field "animalList":
    // entry field "weight" must be from 0 to 100, not 250.
    const double value = v.get<double>();
    if (!range.Holds(value))
      Fail(field, (entryField.empty() ? "" : "entry field " + Quoted(entryField) + " ") + "must be " + range.Text() +
                      ", not " + v.dump());
    return value;
  }

  // Lists and objects are named by kind alone and texts go through Quoted, so a large wrong value
  // cannot flood the error line. Numbers take the default case and are printed as they are.
  static std::string Describe(const Json& v) {
    switch (v.type()) {
      case Json::value_t::null: return "null";
      case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
      case Json::value_t::string: return "the text " + Quoted(v.get<std::string>());
      case Json::value_t::array: return "a list";
      case Json::value_t::object: return "an object";
      default: return v.dump();
    }
  }

 private:
  // Not owned, like `object_` below; `object_` has to belong to this document's tree for
  // RepeatedKey to find it.
  const Document& doc_;
  std::string record_;
  const Json& object_;
};

// The list of record objects under `key` in a file's top-level object.
const Json& RecordList(const Document& doc, const std::string& key) {
  // Passing `key` as the single known field means that any other top-level field is refused. The
  // returned reference points into `doc.root`, not into this local reader, so it stays valid as
  // long as the document does.
  RecordReader top(doc, "top level", doc.root, {key});
  if (!top.Has(key)) top.Fail(key, "is missing");
  const Json& list = top.At(key);
  if (!list.is_array()) top.Fail(key, "must be a list of records, not " + RecordReader::Describe(list));
  return list;
}

// The record's key text: required, non-empty and unique in its file.
std::string RecordKey(const Document& doc, const Json& object, const std::string& keyField, size_t index,
                      const std::string& kind, std::set<std::string>& seen) {
  // The record has no usable name yet, so it is called by its place, counted from 1: index 0 reads
  // as #1.
  const std::string label = doc.path + ": " + kind + " #" + std::to_string(index + 1);
  // Tested here because the callers build their RecordReader, with its own object check, only
  // after the key is known.
  if (!object.is_object()) throw LoadError{label + ": must be a JSON object"};
  auto it = object.find(keyField);
  if (it == object.end()) throw LoadError{label + ": field " + Quoted(keyField) + ": is missing"};
  if (!it->is_string() || it->get<std::string>().empty())
    throw LoadError{label + ": field " + Quoted(keyField) + ": must be a non-empty text"};
  const std::string key = it->get<std::string>();
  // `seen` is shared by the records of one file, so the later of two equal names is the one
  // reported.
  if (!seen.insert(key).second)
    throw LoadError{doc.path + ": " + kind + " " + Quoted(key) + ": field " + Quoted(keyField) + ": " + Quoted(key) +
                    " is used by an earlier record"};
  return key;
}

// The whole file is one record, without a list around it. The check also runs when the field is
// absent, on whatever value `data` already holds.
void LoadHolder(const Document& doc, game::GoogleDataSync& data) {
  RecordReader r(doc, "holder", doc.root, {"spreadsheetId"});
  r.String("spreadsheetId", data.spreadsheetId);
  // The identifier becomes part of the spreadsheet feed address, so it may hold nothing else.
  const std::string& id = data.spreadsheetId;
  // Takes unsigned char because isalnum is undefined for negative values, which bytes above 127
  // become where char is signed.
  const bool plain = std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  if (id.size() != 44 || !plain) r.Fail("spreadsheetId", "must be 44 letters, digits or underscores");
}

// The two list fields sized S, M, L and `passiveGrowthTime` must be present; the other settings
// keep the struct's defaults when left out.
void LoadSettings(const Document& doc, game::GameSettingsData& s) {
  RecordReader r(doc, "game settings", doc.root,
                 {"mainIslandMoveSpeed", "islandAbsorbPercentage", "initZoomSize", "zoomPercentageByIslandScale",
                  "sizeScales", "statusMuliplier", "passiveGrowthTime", "breedingCD", "matingDuration",
                  "isTakeEnemy"});
  r.Float("mainIslandMoveSpeed", s.mainIslandMoveSpeed, {0, 1000});
  r.Float("islandAbsorbPercentage", s.islandAbsorbPercentage, {0, 1});
  // The `true` refuses 0 itself, here and in the two lists of scales below.
  r.Float("initZoomSize", s.initZoomSize, {0, 1000, true});
  r.Float("zoomPercentageByIslandScale", s.zoomPercentageByIslandScale, {0, 1000});
  r.FloatList("sizeScales", 3, s.sizeScales, {0, 100, true});
  // Hit points grow by these twice (sizes M and L); with maxHp and maxHpMultiplier at their
  // largest the product still fits a whole number.
  r.FloatList("statusMuliplier", 3, s.statusMuliplier, {0, 10, true});
  r.FloatList("passiveGrowthTime", 3, s.passiveGrowthTime, kSeconds);
  r.Float("breedingCD", s.breedingCD, kSeconds);
  r.Float("matingDuration", s.matingDuration, kSeconds);
  r.Bool("isTakeEnemy", s.isTakeEnemy);
}

// The cap of 100 on `maxHpMultiplier` works together with two limits elsewhere. The largest
// `maxHp`, 100000, times 100, times 10 twice for the sizes, is 1,000,000,000, which is below an
// int's 2,147,483,647. Raising one of these limits means working out the product again.
void LoadCombat(const Document& doc, game::CombatSettingsData& c) {
  RecordReader r(doc, "combat settings", doc.root,
                 {"smashRate", "smashForce", "knockbackCount", "knockbackForce", "normalKnockbackForce",
                  "M_SizeResistance", "L_SizeResistance", "maxHpMultiplier", "atkMultiplier", "atkSpeedMultiplier",
                  "knockBackResistMultiplier", "moveSpeedMultiplier"});
  constexpr Range kForce{0, 1e6};
  r.Float("smashRate", c.smashRate, {0, 100});  // a chance in percent
  r.Float("smashForce", c.smashForce, kForce);
  r.Int("knockbackCount", c.knockbackCount, {0, 100});
  r.Float("knockbackForce", c.knockbackForce, kForce);
  r.Float("normalKnockbackForce", c.normalKnockbackForce, kForce);
  r.Float("M_SizeResistance", c.M_SizeResistance, kMultiplier);
  r.Float("L_SizeResistance", c.L_SizeResistance, kMultiplier);
  // Cut to a whole number before it multiplies: below 1 every animal would start dead.
  r.Float("maxHpMultiplier", c.maxHpMultiplier, {1, 100});
  r.Float("atkMultiplier", c.atkMultiplier, kMultiplier);
  r.Float("atkSpeedMultiplier", c.atkSpeedMultiplier, {0, 100, true});  // divides the attack interval
  r.Float("knockBackResistMultiplier", c.knockBackResistMultiplier, kMultiplier);
  r.Float("moveSpeedMultiplier", c.moveSpeedMultiplier, kMultiplier);
}

// Has to run before LoadCreatures, which looks up each named projectile in `bulletDatas`.
void LoadBullets(const Document& doc, game::GoogleDataSync& data) {
  std::set<std::string> seen;
  const Json& list = RecordList(doc, "bulletDatas");
  for (size_t i = 0; i < list.size(); ++i) {
    auto b = std::make_shared<game::BulletData>();
    // Read ahead of the RecordReader so that later errors can call the record by name.
    b->bulletName = RecordKey(doc, list[i], "bulletName", i, "projectile", seen);
    RecordReader r(doc, "projectile " + Quoted(b->bulletName), list[i], {"bulletName", "projectileSpeed"});
    r.Float("projectileSpeed", b->projectileSpeed, {0, 10000, true});
    data.bulletDatas.push_back(std::move(b));
  }
}

// True when `name` is the ally or enemy model of a species the game has a model for.
bool IsModelTemplate(const std::string& name) {
  for (const std::string suffix : {"_Ally", "_Enemy"}) {
    // The length test asks for at least one character before the suffix and keeps the subtraction
    // from wrapping. "Fox_Ally" has 8 characters and the suffix 5, so the compare starts at 3 and
    // the species asked for is "Fox". Either suffix is accepted for either form, so an enemy form
    // may name an ally model.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        look::HasSpeciesModel(name.substr(0, name.size() - suffix.size())))
      return true;
  }
  return false;
}

void LoadCreatures(const Document& doc, game::GoogleDataSync& data) {
  std::set<std::string> seen;
  const Json& list = RecordList(doc, "creatureDatas");
  for (size_t i = 0; i < list.size(); ++i) {
    auto c = std::make_shared<game::CreatureData>();
    c->creatureName = RecordKey(doc, list[i], "creatureName", i, "species", seen);
    RecordReader r(doc, "species " + Quoted(c->creatureName), list[i],
                   {"creatureName", "allyForm", "enemyForm", "maxHp", "attackDamage", "attackSpeed", "knockBack",
                    "moveSpeed", "attackRange", "attackType", "thumbnail", "bullet"});
    // Defaults derived from the name, set before the fields are read so that the file can override
    // them: "Fox" gives "Fox_Ally", "Fox_Enemy" and "Thumbnail_Fox".
    c->allyForm.name = c->creatureName + "_Ally";
    c->enemyForm.name = c->creatureName + "_Enemy";
    c->thumbnail = "Thumbnail_" + c->creatureName;
    r.String("allyForm", c->allyForm.name);
    r.String("enemyForm", c->enemyForm.name);
    for (const auto& [field, form] : {std::pair<const char*, const std::string*>{"allyForm", &c->allyForm.name},
                                      {"enemyForm", &c->enemyForm.name}}) {
      if (IsModelTemplate(*form)) continue;
      // Blames the field the designer wrote. When the form came from the default above, the
      // species name is at fault, and the message tells which field can name another model.
      if (r.Has(field))
        r.Fail(field, Quoted(*form) + " names no model (models are \"<species>_Ally\" and \"<species>_Enemy\")");
      r.Fail("creatureName", "the game has no model for " + Quoted(c->creatureName) + "; name one in \"" + field +
                                 "\" (such as \"Fox_Ally\" or \"Fox_Enemy\")");
    }
    // Hit points stay whole numbers through every multiplier (see statusMuliplier).
    r.Int("maxHp", c->maxHp, {1, 100000});
    r.Float("attackDamage", c->attackDamage, {0, 100000});
    r.Float("attackSpeed", c->attackSpeed, {0, 3600, true});  // seconds between attacks
    r.Float("knockBack", c->knockBack, {0, 1000});
    r.Float("moveSpeed", c->moveSpeed, {0, 1000});
    r.Float("attackRange", c->attackRange, {0, 1000});
    // Starts as the name of the default type, so an absent field parses back to that default.
    std::string type = game::CreatureData::AttackTypeName(c->attackType);
    r.String("attackType", type);
    if (!game::CreatureData::TryParseAttackType(type, c->attackType))
      r.Fail("attackType", Quoted(type) + " is not an attack type (Melee or Range)");
    r.String("thumbnail", c->thumbnail);
    r.String("bullet", c->bullet.name);
    // An empty name means no projectile. A name given for a melee species is looked up as well.
    if (!c->bullet.name.empty() && !data.FindBullet(c->bullet.name))
      r.Fail("bullet", "no projectile named " + Quoted(c->bullet.name) + " in BulletData.json");
    if (c->attackType == game::CreatureData::AttackType::Range && c->bullet.name.empty())
      r.Fail("bullet", "is missing; a ranged species (attackType \"Range\") shoots a projectile of BulletData.json");
    data.creatureDatas.push_back(std::move(c));
  }
}

// One species list of a level, expanded to one entry per species in species order.
std::vector<game::LevelData::AnimalList> ReadSpeciesList(const RecordReader& r, const std::string& field,
                                                        const game::GoogleDataSync& data) {
  // The result starts from this list, and a name without an entry in it is reported as unknown, so
  // the species must be loaded first. With the field absent the list goes back unchanged.
  std::vector<game::LevelData::AnimalList> list = data.DisabledSpeciesList();
  if (!r.Has(field)) return list;
  const Json& v = r.At(field);
  if (!v.is_array()) r.Fail(field, "must be a list of species names, not " + RecordReader::Describe(v));
  std::set<std::string> named;
  for (const Json& item : v) {
    std::string name;
    // Values for an entry that is a bare name: "Fox" means the same as {"animalData": "Fox"},
    // which is weight 1 and amount 0.
    float weight = 1.0f;
    int amount = 0;
    if (item.is_string()) {
      name = item.get<std::string>();
    } else if (item.is_object()) {
      // RecordReader checks the record but not the objects inside its lists, so the entry's
      // repeated keys are looked up here.
      if (const std::string* key = r.RepeatedKey(item)) r.Fail(field, "an entry gives " + Quoted(*key) + " twice");
      for (const auto& [key, value] : item.items()) {
        // Each branch tests name and type together, so a known key with a wrong type, such as a
        // weight given as text, falls through to the last branch.
        if (key == "animalData" && value.is_string()) name = value.get<std::string>();
        else if (key == "weight" && value.is_number()) weight = static_cast<float>(r.Checked(field, value, {0, 100}, key));
        else if (key == "amount" && value.is_number_integer())
          amount = static_cast<int>(r.Checked(field, value, kAnimalAmount, key));
        else r.Fail(field, "entry field " + Quoted(key) + " is unknown or of the wrong type");
      }
      if (name.empty()) r.Fail(field, "an entry has no \"animalData\" species name");
    } else {
      r.Fail(field, "entries must be species names, not " + RecordReader::Describe(item));
    }
    // A second mention would otherwise overwrite the weight and amount of the first.
    if (!named.insert(name).second) r.Fail(field, "names " + Quoted(name) + " twice");
    auto entry = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.animalData->creatureName == name; });
    if (entry == list.end()) r.Fail(field, "unknown species " + Quoted(name) + " (not in AnimalData.json)");
    // Weight 0 is allowed: the species may be named, yet EnabledCount leaves it out.
    entry->weight = weight;
    entry->amount = amount;
  }
  return list;
}

int EnabledCount(const std::vector<game::LevelData::AnimalList>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.weight > 0.0f; }));
}

// Needs the species loaded, for the four lists and the boss. Field ranges are checked first; the
// rules that tie fields together follow once the whole record is read.
void LoadLevels(const Document& doc, game::GoogleDataSync& data) {
  std::set<std::string> seen;
  const Json& list = RecordList(doc, "levelDatas");
  if (list.empty()) throw LoadError{doc.path + ": top level: field \"levelDatas\": holds no level"};
  for (size_t i = 0; i < list.size(); ++i) {
    auto l = std::make_shared<game::LevelData>();
    l->levelName = RecordKey(doc, list[i], "levelName", i, "level", seen);
    RecordReader r(doc, "level " + Quoted(l->levelName), list[i],
                   {"level", "levelName", "mapScale", "tutorialType", "enemyIslandCount", "neutralIslandCount",
                    "animalLogCount", "foodIslandCount", "tutorial", "islandToPassLevelAmount", "boss", "bossPower",
                    "startAnimalAmount", "startAnimalList", "enemyAmount", "allyAmount", "animalList", "enemyList",
                    "allyList"});
    // Levels are counted from 1, so the first record is level 1.
    const int position = static_cast<int>(i) + 1;
    // Takes the full int range so that a wrong number gets the clearer message below, which tells
    // the position it should match.
    r.Int("level", l->level, {INT32_MIN, INT32_MAX});
    if (r.Has("level") && l->level != position)
      r.Fail("level", "is " + std::to_string(l->level) + " but the record is level " + std::to_string(position) +
                          " of the list (levels are numbered in list order)");
    r.Float("mapScale", l->mapScale, {0, MapGenerator::kMaxMapScale, true});
    std::string tutorialType = game::LevelData::TutorialTypeName(l->tutorialType);
    r.String("tutorialType", tutorialType);
    if (auto t = game::LevelData::FindTutorialType(tutorialType)) l->tutorialType = *t;
    else r.Fail("tutorialType", Quoted(tutorialType) + " is not a tutorial type");
    r.Int("enemyIslandCount", l->enemyIslandCount, kIslandCount);
    r.Int("neutralIslandCount", l->neutralIslandCount, kIslandCount);
    r.Int("animalLogCount", l->animalLogCount, kIslandCount);
    r.Int("foodIslandCount", l->foodIslandCount, kIslandCount);
    r.String("tutorial", l->tutorial);
    if (!l->tutorial.empty() && !game::LevelData::FindTutorialType(l->tutorial))
      r.Fail("tutorial", Quoted(l->tutorial) + " names no tutorial (Boss, Food, Mating, Range, ... or empty)");
    r.Int("islandToPassLevelAmount", l->islandToPassLevelAmount, kIslandCount);
    r.String("boss", l->boss);
    r.Float("bossPower", l->bossPower, kAnyFloat);
    // At least 1, while the enemy and ally amounts may be 0.
    r.Int("startAnimalAmount", l->startAnimalAmount, {1, LevelGenerator::kMaxAnimalAmount});
    r.Int("enemyAmount", l->enemyAmount, kAnimalAmount);
    r.Int("allyAmount", l->allyAmount, kAnimalAmount);
    l->startAnimalList = ReadSpeciesList(r, "startAnimalList", data);
    l->animalList = ReadSpeciesList(r, "animalList", data);
    l->enemyList = ReadSpeciesList(r, "enemyList", data);
    l->allyList = ReadSpeciesList(r, "allyList", data);

    // What the level flow and the layout need to run the level at all.
    if (EnabledCount(l->startAnimalList) != 1) r.Fail("startAnimalList", "must name exactly one starting species");
    // Pairs a list with its amount so that one loop checks both pairs. The list is held by
    // reference, which is fine because `l` outlives the loop.
    struct HandOut {
      const char* listField;
      const std::vector<game::LevelData::AnimalList>& list;
      const char* amountField;
      int amount;
    };
    for (const HandOut& h : {HandOut{"enemyList", l->enemyList, "enemyAmount", l->enemyAmount},
                             HandOut{"allyList", l->allyList, "allyAmount", l->allyAmount}})
      if (h.amount > 0 && EnabledCount(h.list) == 0)
        r.Fail(h.listField, "names no species, but the level hands out " + std::to_string(h.amount) + " (" +
                                h.amountField + ")");
    if (!l->boss.empty() && !data.FindCreature(l->boss))
      r.Fail("boss", "unknown species " + Quoted(l->boss) + " (not in AnimalData.json)");
    // The lookup above passes over an empty name, so a boss level without a species is caught
    // here.
    if (l->IsBossLevel() && l->boss.empty()) r.Fail("boss", "a boss level (bossPower above 0) needs a boss species");
    const int orbits = MapGenerator::OrbitCount(l->mapScale);
    // MaxOuterOrbitShare counts enemy islands on the orbits outside the first, so with a single
    // orbit they would have no place.
    if (l->enemyIslandCount > 0 && orbits < 2)
      r.Fail("mapScale", "is too small for enemy islands: they need at least 2 orbits (mapScale 0.6 or more)");
    if (l->enemyAmount > 0 && l->enemyIslandCount == 0)
      r.Fail("enemyAmount", "enemy animals need at least one enemy island");
    // The level could otherwise ask for more islands than it can offer.
    if (l->islandToPassLevelAmount > l->enemyIslandCount)
      r.Fail("islandToPassLevelAmount", "asks for more enemy islands than the level has (" +
                                            std::to_string(l->enemyIslandCount) + ")");
    // The message spells the limit out as 12, so it has to change together with kSlotsPerOrbit.
    if (const int share = MaxOuterOrbitShare(*l); share > MapGenerator::kSlotsPerOrbit)
      r.Fail("mapScale", "an outer orbit would hold " + std::to_string(share) +
                             " islands (at most 12): raise mapScale or lower the island counts");
    data.levelDatas.push_back(std::move(l));
  }
}

// A function-local static, created on first use and null until SetShippedData stores a data set.
std::shared_ptr<game::GoogleDataSync>& Shipped() {
  static std::shared_ptr<game::GoogleDataSync> data;
  return data;
}

}  // namespace

// The order is part of the contract: ParseDesignData picks files by index, 0 for the holder up to
// 5 for the levels.
const std::array<const char*, 6>& DesignDataFiles() {
  static const std::array<const char*, 6> files{"GoogleDataSync.json", "GameSettings.json", "CombatSettings.json",
                                                "BulletData.json",     "AnimalData.json",   "LevelData.json"};
  return files;
}

std::string DesignDataFolder(const std::string& assetFolder) { return assetFolder + "/data"; }
std::string ShippedDataFolder() { return DesignDataFolder(platform::AssetFolder()); }

// Finds the fullest orbit outside the first. With 10 neutral, 4 log, 2 food and 6 enemy islands on
// 4 orbits, the pool is 10 + 4 + 6 = 20. If the first orbit takes 1, 25 islands remain and the
// outer orbits get 25/3 = 8, 17/2 = 8 and 9. If it takes 2, they get 8 each. The answer is 9.
int MaxOuterOrbitShare(const game::LevelData& level) {
  const int orbits = MapGenerator::OrbitCount(level.mapScale);
  // A single orbit has no outer one, so the share is 0 and the caller's slot check passes.
  if (orbits < 2) return 0;
  // Wide enough for any count a record can hold.
  auto count = [](int n) { return static_cast<int64_t>(std::max(0, n)); };
  // A food island counts three times, and negative counts are taken as 0.
  const int64_t pool = count(level.neutralIslandCount) + count(level.animalLogCount) + 3 * count(level.foodIslandCount);
  // The first orbit may take one or two islands from the pool, so both cases are tried and the
  // worse one counts. With the "Food" tutorial it takes none of them.
  std::vector<int64_t> innerSizes = {1, 2};
  if (level.tutorial == "Food") innerSizes = {0};
  int64_t worst = 0;
  for (int64_t innerSize : innerSizes) {
    // The min keeps a small pool from going negative: an empty pool gives up nothing. Enemy
    // islands are added afterwards because the first orbit takes none of them.
    int64_t left = pool - std::min(innerSize, pool) + count(level.enemyIslandCount);
    for (int i = 1; i < orbits; ++i) {
      // The division rounds down and the remainder moves outward; the last orbit divides by 1 and
      // takes all that is left.
      const int64_t take = left / (orbits - i);
      worst = std::max(worst, take);
      left -= take;
    }
  }
  return static_cast<int>(std::min<int64_t>(worst, INT_MAX));
}

// Works on texts already in memory. On failure the half-filled data set is dropped and null is
// returned; on success `error` is left untouched.
std::shared_ptr<game::GoogleDataSync> ParseDesignData(const DesignTexts& texts, const std::string& folder,
                                                      std::string& error) {
  auto data = std::make_shared<game::GoogleDataSync>();
  data->settingsData = std::make_shared<game::GameSettingsData>();
  data->combatSettingsData = std::make_shared<game::CombatSettingsData>();
  // File by file, in order: the first broken file is the one reported.
  auto document = [&](size_t index) {
    const std::string path = folder + "/" + DesignDataFiles()[index];
    auto text = texts.find(DesignDataFiles()[index]);
    if (text == texts.end()) throw LoadError{path + ": is missing"};
    // The result is a temporary that lives until the loader call using it ends, so loaders must
    // copy what they keep and hold no reference into it.
    return ParseDocument(path, text->second);
  };
  try {
    LoadHolder(document(0), *data);
    LoadSettings(document(1), *data->settingsData);
    LoadCombat(document(2), *data->combatSettingsData);
    LoadBullets(document(3), *data);
    LoadCreatures(document(4), *data);
    LoadLevels(document(5), *data);
  } catch (const LoadError& e) {
    error = e.message;
    return nullptr;
  }
  // Every record starts with the holder's document identifier.
  const std::string id = data->spreadsheetId;
  // Done once all files are in, so that the loaders need not pass the identifier around.
  data->settingsData->spreadsheetId = id;
  data->combatSettingsData->spreadsheetId = id;
  for (auto& b : data->bulletDatas) b->spreadsheetId = id;
  for (auto& c : data->creatureDatas) c->spreadsheetId = id;
  for (auto& l : data->levelDatas) l->spreadsheetId = id;
  return data;
}

std::shared_ptr<game::GoogleDataSync> LoadDesignData(const std::string& folder, std::string& error) {
  DesignTexts texts;
  try {
    // Reads all six files before any is parsed, so an unreadable last file is reported ahead of a
    // mistake inside the first.
    for (const char* file : DesignDataFiles()) texts[file] = ReadDesignFile(folder + "/" + file);
  } catch (const LoadError& e) {
    error = e.message;
    return nullptr;
  }
  return ParseDesignData(texts, folder, error);
}

// Makes a set whose records can be edited without touching the original. Bullets, species and
// levels must not be null, since each one is dereferenced; the two settings records may be.
std::shared_ptr<game::GoogleDataSync> CopyDesignData(const game::GoogleDataSync& data) {
  // Copies the holder, but its shared pointers still lead to the original records; the steps below
  // replace them one group at a time.
  auto copy = std::make_shared<game::GoogleDataSync>(data);
  if (data.settingsData) copy->settingsData = std::make_shared<game::GameSettingsData>(*data.settingsData);
  if (data.combatSettingsData)
    copy->combatSettingsData = std::make_shared<game::CombatSettingsData>(*data.combatSettingsData);
  for (auto& b : copy->bulletDatas) b = std::make_shared<game::BulletData>(*b);
  // From each original species to its copy, so that the level lists can be pointed at the new
  // records.
  std::map<const game::CreatureData*, std::shared_ptr<game::CreatureData>> species;
  for (auto& c : copy->creatureDatas) {
    auto own = std::make_shared<game::CreatureData>(*c);
    // Has to come before the next line, which replaces `c` and with it the original address used
    // as the key.
    species[c.get()] = own;
    c = std::move(own);
  }
  for (auto& l : copy->levelDatas) {
    l = std::make_shared<game::LevelData>(*l);
    // Without this step the copied levels would still refer to the original species, and edits to
    // the copy would not show in them. An entry whose species is not in `creatureDatas` keeps its
    // pointer.
    for (auto* list : {&l->startAnimalList, &l->animalList, &l->enemyList, &l->allyList})
      for (auto& entry : *list)
        if (auto it = species.find(entry.animalData.get()); it != species.end()) entry.animalData = it->second;
  }
  return copy;
}

std::shared_ptr<game::GoogleDataSync> ShippedData() { return Shipped(); }
// Callers that already hold the earlier set keep it alive through their own pointer; later
// ShippedData calls return the new one.
void SetShippedData(std::shared_ptr<game::GoogleDataSync> data) { Shipped() = std::move(data); }

}  // namespace content
