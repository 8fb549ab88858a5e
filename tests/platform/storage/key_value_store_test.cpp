// The persistent store: typed round trips, delete, survival of reloads and folder changes,
// interrupted writes, damaged files and unusable folders. Every test works in its own
// temporary data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFormat.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps each byte, which the before and after comparisons rely on. A file that cannot
// be opened reads as empty text, so tests that care about the difference ask fs::exists.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Through the typed setter the value's kind calls for.
void SetValue(const std::string& key, const StoreFormat::Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Each branch is compiled only for its own type, so an int can never slip through SetFloat
        // by conversion.
        if constexpr (std::is_same_v<T, int32_t>) KeyValueStore::SetInt(key, v);
        if constexpr (std::is_same_v<T, float>) KeyValueStore::SetFloat(key, v);
        if constexpr (std::is_same_v<T, std::string>) KeyValueStore::SetString(key, v);
      },
      value);
}

// `depth` arrays, one inside the other.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Replaces the whole content. The stream closes on return, so a Reload() right after sees the
// complete text.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Looks at this folder only, not below it. The result is sorted because directory iteration has no
// fixed order.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  return FilesStartingWith(dir, "store.json.damaged-");
}

// Gives every test an empty folder of its own. The store and the data folder are reached through
// static functions, so what a test sets there would outlast it; TearDown() puts the write fault
// and the folder override back even when a test stopped early.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/ark-store-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    UseFolder(dir);
  }
  void TearDown() override {
    KeyValueStore::SetWriteFaultForTesting(KeyValueStore::WriteFault::None);
    DataFolder::SetOverride("");
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot break off the
    // teardown.
    fs::remove_all(dir, ec);
  }
  // The folder comes first, then the reload that reads from it. A failed ASSERT leaves only this
  // function, not the calling test.
  static void UseFolder(const fs::path& d) {
    ASSERT_TRUE(DataFolder::SetOverride(d.string()));
    KeyValueStore::Reload();
  }
  fs::path StoreFile() const { return dir / "store.json"; }

  fs::path dir;
};

}  // namespace

// Writes all values through the setters, then checks them twice: by decoding the file itself and
// through the getters after a reload.
TEST_F(KeyValueStoreTest, EveryAcceptedValueReadsBackExactly) {
  using Value = StoreFormat::Value;
  const float denormMin = std::numeric_limits<float>::denorm_min();
  std::string controls;
  // Codes 1 to 31. NUL has a case of its own, built with an explicit length because a plain
  // literal would end there.
  for (char c = 1; c < 0x20; ++c) controls += c;
  struct Case {
    std::string key;
    Value value;
  };
  // The values sit at the edges where text formats lose something: both ends of int32, the largest
  // odd whole number a float holds (2^24 - 1 = 16777215), the smallest normal and denormal floats,
  // and the sign of zero.
  const std::vector<Case> cases = {
      {"savedLevel", int32_t{12}},
      {"zero", int32_t{0}},
      {"min", int32_t{INT32_MIN}},
      {"max", int32_t{INT32_MAX}},
      {"volume", 0.1f},
      {"third", 1.0f / 3.0f},
      {"odd whole", 16777215.0f},
      {"max float", FLT_MAX},
      {"-max float", -FLT_MAX},
      {"min normal", FLT_MIN},
      {"-min normal", -1.17549435e-38f},
      {"max denormal", std::nextafter(FLT_MIN, 0.0f)},
      {"min denormal", denormMin},
      {"-min denormal", -denormMin},
      {"negative zero", -0.0f},
      {"WatchAds_AddAnimals", std::string("true")},
      {"quote", std::string("a \"b\"\n\xC3\xA9")},  // escapes and UTF-8
      {"empty text", std::string()},
      {"controls", controls},
      {"nul inside", std::string("a\0b", 3)},
      {"four-byte", std::string("\xF0\x9F\x90\xA2 \xEF\xBF\xBF")},  // U+1F422, U+FFFF
      {"looks typed", std::string("{\"int\": 1}")},
      {"nan as text", std::string("nan")},
      {"long", std::string(300000, 'x') + "\xC3\xA9"},
      {"", std::string("empty key")},
      {std::string("k\0\n\xC3\xA9", 5), int32_t{5}},
      {std::string(5000, 'k'), int32_t{6}},
  };
  for (const Case& c : cases) SetValue(c.key, c.value);
  // 0.0f == -0.0f holds in C++, so a store that skipped unchanged values by plain comparison would
  // drop the second write.
  KeyValueStore::SetFloat("plus zero", 0.0f);
  KeyValueStore::SetFloat("plus zero", -0.0f);  // not "the same value": the sign is kept

  // Each change is on disk already: reading the file again loses nothing, bit for bit.
  KeyValueStore::Reload();
  const auto decoded = StoreFormat::Decode(ReadFile(StoreFile()));
  EXPECT_EQ(decoded.error, "");
  EXPECT_TRUE(decoded.dropped.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(StoreFormat::Quote(c.key));
    const auto it = decoded.entries.find(c.key);
    ASSERT_NE(it, decoded.entries.end());
    EXPECT_TRUE(StoreFormat::Same(it->second, c.value));
    if (const auto* f = std::get_if<float>(&c.value)) {
      // Compared as bits, because == would accept a zero with the wrong sign. None of the stored
      // numbers is 7, so a missing key cannot pass by way of the default.
      EXPECT_EQ(std::bit_cast<uint32_t>(KeyValueStore::GetFloat(c.key, 7.0f)),
                std::bit_cast<uint32_t>(*f));
    } else if (const auto* i = std::get_if<int32_t>(&c.value)) {
      EXPECT_EQ(KeyValueStore::GetInt(c.key, 7), *i);
    } else {
      EXPECT_EQ(KeyValueStore::GetString(c.key, "default"), std::get<std::string>(c.value));
    }
  }
  // The default is positive, so a lost key would fail here too.
  EXPECT_TRUE(std::signbit(KeyValueStore::GetFloat("plus zero", 1.0f)));
}

TEST_F(KeyValueStoreTest, DefaultsAndTypeChanges) {
  KeyValueStore::SetInt("savedLevel", 12);
  KeyValueStore::SetFloat("volume", 0.5f);
  KeyValueStore::Reload();
  // Missing keys and keys of another type read as the default.
  EXPECT_EQ(KeyValueStore::GetInt("missing"), 0);
  EXPECT_EQ(KeyValueStore::GetInt("missing", -4), -4);
  // The stored 0.5 is not converted to an int: a key of another type behaves like a missing one.
  EXPECT_EQ(KeyValueStore::GetInt("volume", 7), 7);
  EXPECT_EQ(KeyValueStore::GetFloat("savedLevel", 2.5f), 2.5f);
  EXPECT_EQ(KeyValueStore::GetString("savedLevel", "d"), "d");
  EXPECT_EQ(KeyValueStore::GetString("missing"), "");

  // Setting another type replaces the key.
  KeyValueStore::SetString("savedLevel", "x");
  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel", -1), -1);
  EXPECT_EQ(KeyValueStore::GetString("savedLevel"), "x");
}

// A refused value must change nothing: the file stays the same byte for byte, the old values still
// read, and a new key does not appear. Exactly one error line names the key and the reason.
TEST_F(KeyValueStoreTest, ValuesThatCannotReadBackAreRefusedWithAnError) {
  KeyValueStore::SetFloat("volume", 0.5f);
  KeyValueStore::SetString("name", "old");
  const std::string before = ReadFile(StoreFile());
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::string key;
    StoreFormat::Value value;
    const char* reason;
  };
  // The three bad texts break UTF-8 in different ways: C3 opens a two-byte sequence that never
  // ends, C0 AF spells '/' in two bytes instead of one, and ED A0 80 encodes the surrogate U+D800.
  // The last value fills the limit by itself, so any key or punctuation around it goes over.
  const std::vector<Case> cases = {
      {"NaN", "volume", std::nanf(""), "NaN"},
      {"+inf", "volume", inf, "infinite"},
      {"-inf", "new", -inf, "infinite"},
      {"cut UTF-8", "name", std::string("caf\xC3"), "not valid UTF-8"},
      {"overlong", "name", std::string("\xC0\xAF"), "not valid UTF-8"},
      {"surrogate", "name", std::string("\xED\xA0\x80"), "not valid UTF-8"},
      {"key", "bad\xFFkey", int32_t{1}, "key is not valid UTF-8"},
      {"too long", "name", std::string(StoreFormat::kMaxFileBytes, 'x'), "4 MiB limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the single line counted below belongs to this value alone.
    LogCapture log;
    SetValue(c.key, c.value);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find("store key " + StoreFormat::Quote(c.key)), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // Holds for the 4 MiB value as well, so the message must not quote the value in full.
    EXPECT_LT(line.size(), 200u);
    EXPECT_EQ(ReadFile(StoreFile()), before);
    EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.5f);
    EXPECT_EQ(KeyValueStore::GetString("name"), "old");
    EXPECT_FALSE(KeyValueStore::HasKey("new"));
    EXPECT_FALSE(KeyValueStore::HasKey("bad\xFFkey"));
  }
}

TEST_F(KeyValueStoreTest, FilesOfEarlierVersionsStillLoad) {
  // Non-finite reals as strings, FLT_MAX as earlier versions wrote it, whole numbers as reals.
  WriteFile(StoreFile(), R"({"version": 1, "entries": {
      "nan": {"float": "nan"}, "inf": {"float": "inf"}, "-inf": {"float": "-inf"},
      "max": {"float": 3.4028235e+38}, "exact max": {"float": 3.4028234663852886e+38},
      "whole": {"float": 2}, "level": {"int": 4}}})");
  LogCapture log;
  KeyValueStore::Reload();
  // The older spellings are valid input, not damage, so they load without a word.
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_TRUE(std::isnan(KeyValueStore::GetFloat("nan")));
  EXPECT_EQ(KeyValueStore::GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(KeyValueStore::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  // 3.4028235e+38 lies slightly above FLT_MAX as a double, but rounds to FLT_MAX as a float and so
  // must not be refused as out of range.
  EXPECT_EQ(KeyValueStore::GetFloat("max"), FLT_MAX);
  EXPECT_EQ(KeyValueStore::GetFloat("exact max"), FLT_MAX);
  EXPECT_EQ(KeyValueStore::GetFloat("whole"), 2.0f);
  // Written back, they keep their values.
  KeyValueStore::SetInt("level", 5);
  // Changing one key writes the whole store, so the untouched entries went through the writer as
  // well. NaN and infinity survive this although the setter refuses them: what was loaded is kept.
  KeyValueStore::Reload();
  EXPECT_TRUE(std::isnan(KeyValueStore::GetFloat("nan")));
  EXPECT_EQ(KeyValueStore::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(KeyValueStore::GetFloat("max"), FLT_MAX);
  EXPECT_EQ(KeyValueStore::GetInt("level"), 5);
}

TEST_F(KeyValueStoreTest, HasAndDeletePersist) {
  KeyValueStore::SetInt("a", 1);
  KeyValueStore::SetFloat("b", 2.0f);
  KeyValueStore::SetString("c", "3");
  EXPECT_TRUE(KeyValueStore::HasKey("a"));
  EXPECT_FALSE(KeyValueStore::HasKey("z"));

  KeyValueStore::DeleteKey("a");
  // Deleting a missing key is allowed and leaves the others alone.
  KeyValueStore::DeleteKey("z");  // nothing to delete
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("a"));
  EXPECT_TRUE(KeyValueStore::HasKey("b"));
  EXPECT_TRUE(KeyValueStore::HasKey("c"));

  KeyValueStore::DeleteAll();
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("b"));
  EXPECT_FALSE(KeyValueStore::HasKey("c"));
  // An emptied store is still written as a file rather than removed.
  EXPECT_TRUE(fs::exists(StoreFile()));
  // Save() succeeds with nothing left to write.
  EXPECT_TRUE(KeyValueStore::Save());
}

TEST_F(KeyValueStoreTest, EachDataFolderHasItsOwnStore) {
  KeyValueStore::SetInt("savedGold", 50);
  const fs::path other = dir / "nested" / "other";  // created on demand
  ASSERT_TRUE(DataFolder::SetOverride(other.string()));
  // Both missing levels of the path are created by SetOverride().
  EXPECT_TRUE(fs::is_directory(other));
  EXPECT_EQ(DataFolder::Path(), other.string());
  EXPECT_EQ(DataFolder::File("TimeEvents"), (other / "TimeEvents").string());
  // The change of folder is noticed without an explicit reload, and nothing leaks across.
  EXPECT_FALSE(KeyValueStore::HasKey("savedGold"));
  // The same key gets another value here, so reading 50 after the switch back shows that each
  // folder kept its own.
  KeyValueStore::SetInt("savedGold", 7);
  ASSERT_TRUE(DataFolder::SetOverride(dir.string() + "/"));
  // The trailing slash is dropped, so both spellings of a folder give one path.
  EXPECT_EQ(DataFolder::Path(), dir.string());
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 50);
}

TEST_F(KeyValueStoreTest, InterruptedWriteLeavesTheOldContent) {
  KeyValueStore::SetInt("savedLevel", 3);
  KeyValueStore::SetString("text", "old");
  const std::string before = ReadFile(StoreFile());

  LogCapture log;
  // The fault stops each write after the temporary file and before the rename that would put it in
  // place of store.json. That rename is what makes a save all or nothing.
  KeyValueStore::SetWriteFaultForTesting(KeyValueStore::WriteFault::CrashBeforeRename);
  KeyValueStore::SetInt("savedLevel", 4);
  KeyValueStore::SetString("text", "new");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot save"), 1);  // once, not per change
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 4);           // kept in memory
  // Two changes leave two files, so each write uses a temporary name of its own.
  EXPECT_EQ(FilesStartingWith(dir, "store.json.tmp").size(), 2u);  // a partial file per write
  EXPECT_EQ(ReadFile(StoreFile()), before);

  // "Restart": the old content loads, the partial file is cleared away without complaint.
  KeyValueStore::SetWriteFaultForTesting(KeyValueStore::WriteFault::None);
  // Cleared so that the check for silence below covers the reload only and not the earlier
  // warning.
  log.Clear();
  KeyValueStore::Reload();
  // The reload drops the 4 held in memory and takes the 3 on disk, as a new start of the game
  // would.
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 3);
  EXPECT_EQ(KeyValueStore::GetString("text"), "old");
  EXPECT_TRUE(FilesStartingWith(dir, "store.json.tmp").empty());
  EXPECT_EQ(log.Lines().size(), 0u);

  // The next complete write brings the new content.
  KeyValueStore::SetInt("savedLevel", 5);
  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 5);
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFilesWithoutStoreFileGiveAnEmptyStore) {
  // Partial files of crashed writers, of this version and of earlier ones (one shared name).
  const std::vector<std::string> ours = {"store.json.tmp", "store.json.tmp.4242.7"};
  // Files that only look alike are someone else's and stay.
  const std::vector<std::string> others = {"store.json.tmp.x", "store.json.tmp.1.2.bak",
                                           "store.json.tmp.", "store.json.tmp..1", "notes.tmp"};
  // The text breaks off inside a key. It must not be taken as a store, nor reported as a damaged
  // one.
  for (const auto& name : ours) WriteFile(dir / name, "{\"version\": 1, \"entries\": {\"savedLe");
  for (const auto& name : others) WriteFile(dir / name, "keep");
  LogCapture log;
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("savedLevel"));
  EXPECT_EQ(log.Lines().size(), 0u);
  // Names count as the store's own only when they match in full: the bare .tmp or .tmp with two
  // numbers. An extra suffix, a missing number or letters instead of digits leave a file
  // untouched.
  for (const auto& name : ours) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const auto& name : others) EXPECT_EQ(ReadFile(dir / name), "keep") << name;
  KeyValueStore::SetInt("savedLevel", 1);
  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 1);

  // Without the folder's lock (here its file is a FIFO) they may be another game's writes in
  // progress: they stay.
  const fs::path unlocked = dir / "unlocked";
  fs::create_directories(unlocked);
  ASSERT_EQ(mkfifo((unlocked / DataFolder::kLockFileName).c_str(), 0644), 0);
  WriteFile(unlocked / ours[1], "partial");
  log.Clear();
  UseFolder(unlocked);
  // Without the lock the store still loads and saves; it only refrains from clearing temporary
  // files.
  KeyValueStore::SetInt("savedLevel", 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot lock data folder"), 1);
  EXPECT_EQ(ReadFile(unlocked / ours[1]), "partial");
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 2);
}

// When the file as a whole cannot be used, it is renamed rather than deleted, the store starts
// empty, and one warning names both the old path and the copy.
TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideWithOneWarning) {
  KeyValueStore::SetInt("savedLevel", 9);
  KeyValueStore::SetString("LastSessionEndTime", "2026-12-23T06:00:00Z");
  const std::string good = ReadFile(StoreFile());

  struct Case {
    const char* what;
    std::string text;
    const char* says = "";
  };
  // Byte 51 is counted from 1 in the text as written: `{"version": 1, "entries": ` takes 26 bytes,
  // the entry "a" with its closing brace ends at 48, then come a comma and a space, and the stray
  // x is byte 51. The last case is valid JSON padded with spaces, so only its length can be the
  // ground for refusing it.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"not json", "savedLevel=9"},
      {"wrong root", "[1, 2, 3]"},
      {"no entries", "{\"version\": 1}"},
      {"unknown version", "{\"version\": 2, \"entries\": {}}", "unknown version (\"version\" is 2, not 1)"},
      {"version nested deep", "{\"version\": " + Nested(100000) + ", \"entries\": {}}",
       "unknown version (\"version\" is an array, not 1)"},
      {"root nested deep", Nested(100000)},
      {"deep and unclosed", std::string(300000, '[')},
      {"long version text", "{\"version\": \"" + std::string(100000, 'v') + "\", \"entries\": {}}"},
      {"entries not an object", "{\"version\": 1, \"entries\": [{\"int\": 9}]}"},
      {"version beyond a double", "{\"version\": 1e999, \"entries\": {}}", "unknown version (\"version\" is \"1e999\", not 1)"},
      // The place of an error past such a number is counted in the file as written.
      {"broken past a huge number", "{\"version\": 1, \"entries\": {\"a\": {\"float\": 1e999}, x}}",
       "at byte 51"},
      {"bytes not UTF-8", "{\"version\": 1, \"entries\": {\"a\": {\"string\": \"\xFF\"}}}"},
      {"longer than the limit", good + std::string(StoreFormat::kMaxFileBytes, ' ')},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own folder, so exactly one copy can be expected in it.
    const fs::path caseDir = dir / ("case" + std::to_string(n++));
    fs::create_directories(caseDir);
    WriteFile(caseDir / "store.json", c.text);

    LogCapture log;
    UseFolder(caseDir);
    // Nothing is salvaged from such a file, not even from the cases whose text still holds this
    // key.
    EXPECT_EQ(KeyValueStore::GetInt("savedLevel", -1), -1);
    EXPECT_FALSE(KeyValueStore::HasKey("LastSessionEndTime"));

    const auto copies = DamagedCopies(caseDir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), c.text);  // kept byte for byte
    EXPECT_FALSE(fs::exists(caseDir / "store.json"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find((caseDir / "store.json").string()), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find(copies[0].string()), std::string::npos);
    // Some of these files hold 100000 characters or levels of nesting where the version belongs,
    // so the warning has to shorten what it quotes.
    EXPECT_LT(log.Lines()[0].text.size(), 400u) << log.Lines()[0].text;  // quotes stay short
    EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;

    // The game goes on and saves a fresh file.
    KeyValueStore::SetInt("savedLevel", 1);
    KeyValueStore::Reload();
    EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 1);
    // Still one copy: the fresh file was read back as valid and not moved aside as well.
    EXPECT_EQ(DamagedCopies(caseDir).size(), 1u);
  }
}

// Unlike a file broken as a whole, one with a sound frame keeps its good entries. The bad ones are
// dropped with a reason each, and the original is still copied in full first.
TEST_F(KeyValueStoreTest, BadEntriesAreDroppedOneByOneAndTheRestKept) {
  struct Case {
    const char* what;
    std::string key;
    std::string value;  // the bad entry's JSON
    const char* reason;
  };
  const std::string longKey(10000, 'k');
  // The numbers sit just past a limit: 4294967296 is 2^32, -2147483649 is one below INT32_MIN, and
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38. 1e999 and -1e400 do
  // not even fit a double, which is why the messages quote them as text.
  const std::vector<Case> cases = {
      {"untyped", "bad", "9", "found 9"},
      {"text for int", "bad", R"({"int": "9"})", "not a whole number"},
      {"int too large", "bad", R"({"int": 4294967296})", "not a whole number"},
      {"int too small", "bad", R"({"int": -2147483649})", "not a whole number"},
      {"int not whole", "bad", R"({"int": 1.5})", "not a whole number"},
      {"two types", "bad", R"({"int": 1, "float": 1.0})", "found 2 fields"},
      {"no type", "bad", "{}", "found 0 fields"},
      {"unknown type", "bad", R"({"bool": true})", "unknown type \"bool\""},
      {"beyond a float", "bad", R"({"float": 1e39})", "range of a float"},
      {"beyond a double", "bad", R"({"float": 1e999})", "float \"1e999\" is not a number"},
      {"int beyond a double", "bad", R"({"int": -1e400})", "int \"-1e400\" is not a whole number"},
      {"text for float", "bad", R"({"float": "fast"})", "range of a float"},
      {"number for text", "bad", R"({"string": 5})", "not a text"},
      {"deep value", "bad", "{\"string\": " + Nested(100000) + "}", "an array is not a text"},
      {"deep entry", "bad", Nested(100000), "found an array"},
      {"long bad text", "bad", "{\"int\": \"" + std::string(100000, '9') + "\"}",
       "not a whole number"},
      {"long key", longKey, "null", "found null"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path caseDir = dir / ("case" + std::to_string(n++));
    fs::create_directories(caseDir);
    // The bad entry stands between two good ones, so the reader has to carry on after it as well
    // as keep what came before. Its value is pasted in raw, since several are not values that Json
    // could hold as numbers.
    const std::string text = R"({"version": 1, "entries": {"savedLevel": {"int": 9}, )" +
                             Json(c.key).dump() + ": " + c.value +
                             R"(, "LastSessionEndTime": {"string": "2026-12-23T06:00:00Z"}}})";
    WriteFile(caseDir / "store.json", text);

    LogCapture log;
    UseFolder(caseDir);
    EXPECT_EQ(KeyValueStore::GetInt("savedLevel", -1), 9);
    EXPECT_EQ(KeyValueStore::GetString("LastSessionEndTime"), "2026-12-23T06:00:00Z");
    EXPECT_FALSE(KeyValueStore::HasKey(c.key));

    const auto copies = DamagedCopies(caseDir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), text);
    // One line names the entry and why, one the files.
    ASSERT_EQ(log.Lines().size(), 2u);
    // The entry's line comes before the line about the files. The key is looked for in its quoted
    // form, and with a key of 10000 characters the 400 limit below holds only because Quote()
    // shortens it.
    const std::string quotedKey = "dropped entry " + StoreFormat::Quote(c.key);
    EXPECT_NE(log.Lines()[0].text.find(quotedKey), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("1 bad entry"), std::string::npos) << log.Lines()[1].text;
    EXPECT_NE(log.Lines()[1].text.find(copies[0].string()), std::string::npos);
    for (const LogLine& line : log.Lines()) EXPECT_LT(line.text.size(), 400u) << line.text;

    // The valid entries were written back at once: the next start is clean.
    log.Clear();
    // Without that write the same entry would be found again at every start, with another copy and
    // another pair of warnings each time.
    KeyValueStore::Reload();
    EXPECT_EQ(KeyValueStore::GetInt("savedLevel", -1), 9);
    EXPECT_EQ(KeyValueStore::GetString("LastSessionEndTime"), "2026-12-23T06:00:00Z");
    EXPECT_EQ(log.Lines().size(), 0u);
  }

  // Many bad entries: the first ones are named, the rest counted.
  std::string text = R"({"version": 1, "entries": {"savedLevel": {"int": 9})";
  // 25 entries go over the 20 that are named one by one; the summary still gives the full number.
  for (int i = 0; i < 25; ++i) text += ", \"bad" + std::to_string(i) + "\": 1";
  WriteFile(StoreFile(), text + "}}");
  LogCapture log;
  // The loop left the override on its last case folder, so the main folder has to be chosen again.
  UseFolder(dir);
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel", -1), 9);
  EXPECT_EQ(log.Count(LogLevel::Warning, "dropped entry"), 20);
  EXPECT_TRUE(log.Contains("25 bad entries, the first 20 named above"));
}

TEST_F(KeyValueStoreTest, SecondDamagedFileDoesNotOverwriteTheFirstCopy) {
  LogCapture log;
  WriteFile(StoreFile(), "first{");
  KeyValueStore::Reload();
  WriteFile(StoreFile(), "second{");
  // The two reloads may follow within the same moment, so the name of a copy has to be unique by
  // more than the time.
  KeyValueStore::Reload();
  const auto copies = DamagedCopies(dir);
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> texts = {ReadFile(copies[0]), ReadFile(copies[1])};
  // Sorted by content, because the order of the copies' names need not be the order in which they
  // were made.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first{", "second{"}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged"), 2);
}

TEST_F(KeyValueStoreTest, UnusableFolderOrFileKeepsTheGameGoingInMemory) {
  // The data folder is a plain file: writes fail, with one warning for the folder and one
  // for the store however many changes follow.
  const fs::path notAFolder = dir / "plain-file";
  WriteFile(notAFolder, "x");
  {
    LogCapture log;
    // The call reports failure, and the store then goes on in memory alone.
    EXPECT_FALSE(DataFolder::SetOverride(notAFolder.string()));
    for (int i = 0; i < 5; ++i) KeyValueStore::SetInt("savedGold", i);
    EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 4);
    // Five changes, yet two warnings in total, one from each side.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(notAFolder.string()));
    EXPECT_EQ(ReadFile(notAFolder), "x");
  }
  // The store file cannot be read: one warning naming what it is, memory only, and the
  // entry is never replaced. A FIFO or a device must neither block the game nor flood it.
  struct Case {
    const char* what;
    // Puts the obstacle in the place of store.json before the store first looks there.
    std::function<void(const fs::path&)> make;
    const char* kind;
  };
  const std::vector<Case> cases = {
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "a folder"},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "a character device"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path other = dir / ("unreadable" + std::to_string(n++));
    fs::create_directories(other);
    c.make(other / "store.json");
    // symlink_status does not follow links, so for the /dev/zero case it records the link itself.
    // The same call at the end shows whether a save replaced it.
    const fs::file_type made = fs::symlink_status(other / "store.json").type();
    LogCapture log;
    // Opening a FIFO for reading waits for a writer, and /dev/zero never ends; SIGALRM ends the
    // process by default.
    alarm(20);  // a read that blocks ends the test program rather than hanging it
    UseFolder(other);
    KeyValueStore::SetInt("savedGold", 3);
    // Cancels the alarm, which would otherwise go off in a later test.
    alarm(0);
    EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 3);
    // The value is only in memory, and Save() has to say so instead of reporting success.
    EXPECT_FALSE(KeyValueStore::Save());
    // One warning covers the load, the change and the explicit save together.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Cannot read"));
    EXPECT_TRUE(log.Contains(c.kind)) << log.Lines()[0].text;
    EXPECT_EQ(fs::symlink_status(other / "store.json").type(), made);
  }
}
