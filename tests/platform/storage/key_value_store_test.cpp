// The persistent store: typed round trips, delete, survival of reloads and folder changes,
// interrupted writes, damaged files and unusable folders. Every test works in its own
// temporary data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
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

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("store.json.damaged-", 0) == 0) found.push_back(e.path());
  }
  return found;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ark-store-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    UseFolder(dir);
  }
  void TearDown() override {
    KeyValueStore::SetWriteFaultForTesting(KeyValueStore::WriteFault::None);
    DataFolder::SetOverride("");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static void UseFolder(const fs::path& d) {
    ASSERT_TRUE(DataFolder::SetOverride(d.string()));
    KeyValueStore::Reload();
  }
  fs::path StoreFile() const { return dir / "store.json"; }

  fs::path dir;
};

}  // namespace

TEST_F(KeyValueStoreTest, TypedValuesSurviveAReload) {
  const float inf = std::numeric_limits<float>::infinity();
  KeyValueStore::SetInt("savedLevel", 12);
  KeyValueStore::SetInt("min", INT32_MIN);
  KeyValueStore::SetInt("max", INT32_MAX);
  KeyValueStore::SetFloat("volume", 0.1f);
  KeyValueStore::SetFloat("tiny", -1.17549435e-38f);
  KeyValueStore::SetFloat("inf", -inf);
  KeyValueStore::SetFloat("nan", std::nanf(""));
  KeyValueStore::SetString("WatchAds_AddAnimals", "true");
  KeyValueStore::SetString("quote", "a \"b\"\n\xC3\xA9");  // escapes and UTF-8
  KeyValueStore::SetString("", "empty key");

  // Each change is on disk already: reading the file again loses nothing.
  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 12);
  EXPECT_EQ(KeyValueStore::GetInt("min"), INT32_MIN);
  EXPECT_EQ(KeyValueStore::GetInt("max"), INT32_MAX);
  EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.1f);
  EXPECT_EQ(KeyValueStore::GetFloat("tiny"), -1.17549435e-38f);
  EXPECT_EQ(KeyValueStore::GetFloat("inf"), -inf);
  EXPECT_TRUE(std::isnan(KeyValueStore::GetFloat("nan")));
  EXPECT_EQ(KeyValueStore::GetString("WatchAds_AddAnimals"), "true");
  EXPECT_EQ(KeyValueStore::GetString("quote"), "a \"b\"\n\xC3\xA9");
  EXPECT_EQ(KeyValueStore::GetString(""), "empty key");

  // Missing keys and keys of another type read as the default.
  EXPECT_EQ(KeyValueStore::GetInt("missing"), 0);
  EXPECT_EQ(KeyValueStore::GetInt("missing", -4), -4);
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

TEST_F(KeyValueStoreTest, HasAndDeletePersist) {
  KeyValueStore::SetInt("a", 1);
  KeyValueStore::SetFloat("b", 2.0f);
  KeyValueStore::SetString("c", "3");
  EXPECT_TRUE(KeyValueStore::HasKey("a"));
  EXPECT_FALSE(KeyValueStore::HasKey("z"));

  KeyValueStore::DeleteKey("a");
  KeyValueStore::DeleteKey("z");  // nothing to delete
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("a"));
  EXPECT_TRUE(KeyValueStore::HasKey("b"));
  EXPECT_TRUE(KeyValueStore::HasKey("c"));

  KeyValueStore::DeleteAll();
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("b"));
  EXPECT_FALSE(KeyValueStore::HasKey("c"));
  EXPECT_TRUE(fs::exists(StoreFile()));
  EXPECT_TRUE(KeyValueStore::Save());
}

TEST_F(KeyValueStoreTest, EachDataFolderHasItsOwnStore) {
  KeyValueStore::SetInt("savedGold", 50);
  const fs::path other = dir / "nested" / "other";  // created on demand
  ASSERT_TRUE(DataFolder::SetOverride(other.string()));
  EXPECT_TRUE(fs::is_directory(other));
  EXPECT_EQ(DataFolder::Path(), other.string());
  EXPECT_EQ(DataFolder::File("TimeEvents"), (other / "TimeEvents").string());
  // The change of folder is noticed without an explicit reload, and nothing leaks across.
  EXPECT_FALSE(KeyValueStore::HasKey("savedGold"));
  KeyValueStore::SetInt("savedGold", 7);
  ASSERT_TRUE(DataFolder::SetOverride(dir.string() + "/"));
  EXPECT_EQ(DataFolder::Path(), dir.string());
  EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 50);
}

TEST_F(KeyValueStoreTest, InterruptedWriteLeavesTheOldContent) {
  KeyValueStore::SetInt("savedLevel", 3);
  KeyValueStore::SetString("text", "old");
  const std::string before = ReadFile(StoreFile());

  LogCapture log;
  KeyValueStore::SetWriteFaultForTesting(KeyValueStore::WriteFault::CrashBeforeRename);
  KeyValueStore::SetInt("savedLevel", 4);
  KeyValueStore::SetString("text", "new");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot save"), 1);  // once, not per change
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 4);           // kept in memory
  EXPECT_TRUE(fs::exists(dir / "store.json.tmp"));             // the crash left a partial file
  EXPECT_EQ(ReadFile(StoreFile()), before);

  // "Restart": the old content loads, the partial file is cleared away without complaint.
  KeyValueStore::SetWriteFaultForTesting(KeyValueStore::WriteFault::None);
  log.Clear();
  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 3);
  EXPECT_EQ(KeyValueStore::GetString("text"), "old");
  EXPECT_FALSE(fs::exists(dir / "store.json.tmp"));
  EXPECT_EQ(log.Lines().size(), 0u);

  // The next complete write brings the new content.
  KeyValueStore::SetInt("savedLevel", 5);
  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 5);
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFileWithoutStoreFileGivesAnEmptyStore) {
  WriteFile(dir / "store.json.tmp", "{\"version\": 1, \"entries\": {\"savedLe");
  LogCapture log;
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("savedLevel"));
  EXPECT_EQ(log.Lines().size(), 0u);
  KeyValueStore::SetInt("savedLevel", 1);
  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 1);
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideWithOneWarning) {
  KeyValueStore::SetInt("savedLevel", 9);
  KeyValueStore::SetString("LastSessionEndTime", "2026-12-23T06:00:00Z");
  const std::string good = ReadFile(StoreFile());

  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"not json", "savedLevel=9"},
      {"wrong root", "[1, 2, 3]"},
      {"no entries", "{\"version\": 1}"},
      {"unknown version", "{\"version\": 2, \"entries\": {}}"},
      {"untyped entry", "{\"version\": 1, \"entries\": {\"savedLevel\": 9}}"},
      {"wrong value type", "{\"version\": 1, \"entries\": {\"savedLevel\": {\"int\": \"9\"}}}"},
      {"int too large", "{\"version\": 1, \"entries\": {\"savedLevel\": {\"int\": 4294967296}}}"},
      {"two types", "{\"version\": 1, \"entries\": {\"k\": {\"int\": 1, \"float\": 1.0}}}"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path caseDir = dir / ("case" + std::to_string(n++));
    fs::create_directories(caseDir);
    WriteFile(caseDir / "store.json", c.text);

    LogCapture log;
    UseFolder(caseDir);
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

    // The game goes on and saves a fresh file.
    KeyValueStore::SetInt("savedLevel", 1);
    KeyValueStore::Reload();
    EXPECT_EQ(KeyValueStore::GetInt("savedLevel"), 1);
    EXPECT_EQ(DamagedCopies(caseDir).size(), 1u);
  }
}

TEST_F(KeyValueStoreTest, SecondDamagedFileDoesNotOverwriteTheFirstCopy) {
  LogCapture log;
  WriteFile(StoreFile(), "first{");
  KeyValueStore::Reload();
  WriteFile(StoreFile(), "second{");
  KeyValueStore::Reload();
  const auto copies = DamagedCopies(dir);
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> texts = {ReadFile(copies[0]), ReadFile(copies[1])};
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
    EXPECT_FALSE(DataFolder::SetOverride(notAFolder.string()));
    for (int i = 0; i < 5; ++i) KeyValueStore::SetInt("savedGold", i);
    EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(notAFolder.string()));
    EXPECT_EQ(ReadFile(notAFolder), "x");
  }
  // The store file cannot be read (here: it is a folder): one warning, memory only, and the
  // unreadable entry is never replaced.
  {
    const fs::path other = dir / "unreadable";
    fs::create_directories(other / "store.json");
    LogCapture log;
    UseFolder(other);
    KeyValueStore::SetInt("savedGold", 3);
    EXPECT_EQ(KeyValueStore::GetInt("savedGold"), 3);
    EXPECT_FALSE(KeyValueStore::Save());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Cannot read"));
    EXPECT_TRUE(fs::is_directory(other / "store.json"));
  }
}
