// Two running games on one data folder. The other games are this test program started again
// as a helper (ARK_STORE_HELPER="<role> <folder> <count>"): it loads the store, reports, waits
// for "go" on its input, then makes `count` rounds of two changes and a final Save (role
// "writer": "saves" says whether that Save wrote) or `count` reloads (role "reader"), and
// reports again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFormat.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHelperVariable = "ARK_STORE_HELPER";
constexpr const char* kBusyText = "is in use by another running game";

int RunHelper(const std::string& task) {
  std::istringstream in(task);
  std::string role, dir;
  int count = 0;
  in >> role >> dir >> count;
  LogCapture log;
  DataFolder::SetOverride(dir);
  KeyValueStore::Reload();
  const int busy = log.Count(LogLevel::Warning, kBusyText);
  const int namesHolder =
      log.Count(LogLevel::Warning, "(process " + std::to_string(::getppid()) + ")");
  std::printf("loaded busy=%d names=%d level=%d\n", busy, namesHolder,
              KeyValueStore::GetInt("savedLevel", -1));
  std::fflush(stdout);
  char line[16];
  if (!std::fgets(line, sizeof line, stdin)) return 2;

  int saves = 0, empty = 0;
  for (int i = 1; i <= count; ++i) {
    if (role == "writer") {
      KeyValueStore::SetInt("counter", i);
      KeyValueStore::SetString("pad", std::string(static_cast<size_t>(i % 50) * 200, 'p'));
      if (i == count) saves = KeyValueStore::Save() ? 1 : 0;
    } else {
      KeyValueStore::Reload();
      empty += KeyValueStore::HasKey("savedLevel") ? 0 : 1;
    }
  }
  int others = 0;  // anything but the note that the folder is in use
  for (const LogLine& l : log.Lines()) {
    if (l.text.find(kBusyText) == std::string::npos) {
      ++others;
      std::fprintf(stderr, "helper %s: %s\n", role.c_str(), l.text.c_str());
    }
  }
  std::printf("done saves=%d empty=%d warnings=%d\n", saves, empty, others);
  std::fflush(stdout);
  return 0;
}

// Started as a helper: act and leave before any test runs.
const bool kIsHelper = [] {
  if (const char* task = std::getenv(kHelperVariable)) std::_Exit(RunHelper(task));
  return false;
}();

class Helper {
 public:
  Helper(const std::string& role, const fs::path& dir, int count) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    const std::string env = std::string(kHelperVariable) + "=" + role + " " + dir.string() + " " +
                            std::to_string(count);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(const_cast<char*>(env.c_str()));
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::close(toChild[1]);
      ::close(fromChild[0]);
      ::execve(self, argv, envp.data());
      std::_Exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = ::fdopen(fromChild[0], "r");
  }
  ~Helper() {
    if (in_ >= 0) ::close(in_);
    if (out_) std::fclose(out_);
    if (pid_ > 0) Wait();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // The next report line ("loaded ..." or "done ...").
  std::string Report() {
    char buf[256];
    return out_ && std::fgets(buf, sizeof buf, out_) ? std::string(buf) : std::string();
  }
  void Go() {
    const bool sent = ::write(in_, "go\n", 3) == 3;
    EXPECT_TRUE(sent);
  }
  // Exit status, or -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  FILE* out_ = nullptr;
};

// The number after "<name>=" in a report line, or -999.
int Field(const std::string& report, const std::string& name) {
  const size_t at = report.find(" " + name + "=");
  return at == std::string::npos ? -999 : std::atoi(report.c_str() + at + name.size() + 2);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> NamesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  }
  return found;
}

class SharedDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ark-store-shared-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_TRUE(DataFolder::SetOverride(dir.string()));
    KeyValueStore::Reload();
    alarm(120);  // a helper that never answers ends the program instead of hanging it
  }
  void TearDown() override {
    alarm(0);
    DataFolder::SetOverride("");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Lets go of the folder (and its lock) by moving this game to another one.
  void LeaveFolder() {
    ASSERT_TRUE(DataFolder::SetOverride((dir / "elsewhere").string()));
    KeyValueStore::Reload();
  }

  fs::path dir;
};

}  // namespace

TEST_F(SharedDataFolderTest, SecondGameReadsButNeverWrites) {
  KeyValueStore::SetInt("savedLevel", 7);  // this game holds the folder now
  const std::string before = ReadFile(dir / "store.json");
  // What another game's unfinished write would look like: not ours to delete.
  std::ofstream(dir / "store.json.tmp.4242.1") << "partial";

  {
    Helper second("writer", dir, 20);
    const std::string loaded = second.Report();
    EXPECT_EQ(Field(loaded, "busy"), 1) << loaded;   // one clear line
    EXPECT_EQ(Field(loaded, "names"), 1) << loaded;  // naming this process
    EXPECT_EQ(Field(loaded, "level"), 7) << loaded;  // and it reads the saved data
    second.Go();
    const std::string done = second.Report();
    EXPECT_EQ(Field(done, "saves"), 0) << done;  // refused
    EXPECT_EQ(Field(done, "warnings"), 0) << done;
    EXPECT_EQ(second.Wait(), 0);
  }
  EXPECT_EQ(ReadFile(dir / "store.json"), before);
  EXPECT_TRUE(fs::exists(dir / "store.json.tmp.4242.1"));
  EXPECT_EQ(KeyValueStore::GetInt("counter", -1), -1);

  // Once this game leaves the folder the next one to start writes, and clears the leftover.
  LeaveFolder();
  {
    Helper third("writer", dir, 20);
    EXPECT_EQ(Field(third.Report(), "busy"), 0);
    third.Go();
    EXPECT_EQ(Field(third.Report(), "saves"), 1);
    EXPECT_EQ(third.Wait(), 0);
  }
  EXPECT_FALSE(fs::exists(dir / "store.json.tmp.4242.1"));
  ASSERT_TRUE(DataFolder::SetOverride(dir.string()));
  EXPECT_EQ(KeyValueStore::GetInt("counter", -1), 20);
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel", -1), 7);
}

TEST_F(SharedDataFolderTest, ConcurrentGamesNeverTearOrEmptyTheFile) {
  KeyValueStore::SetInt("savedLevel", 5);
  LeaveFolder();

  // The first writer holds the folder; two more writers and two games that restart again and
  // again (a reload reads the file as a start does) run against it at the same time.
  constexpr int kWrites = 150;
  constexpr int kStarts = 300;
  std::vector<std::unique_ptr<Helper>> games;
  games.push_back(std::make_unique<Helper>("writer", dir, kWrites));
  ASSERT_EQ(Field(games[0]->Report(), "busy"), 0);
  for (const char* role : {"writer", "writer", "reader", "reader"}) {
    games.push_back(std::make_unique<Helper>(role, dir, role[0] == 'w' ? kWrites : kStarts));
    const std::string loaded = games.back()->Report();
    EXPECT_EQ(Field(loaded, "busy"), 1) << loaded;
    EXPECT_EQ(Field(loaded, "level"), 5) << loaded;
  }
  for (auto& g : games) g->Go();
  std::vector<std::string> done;
  for (auto& g : games) done.push_back(g->Report());
  for (auto& g : games) EXPECT_EQ(g->Wait(), 0);

  EXPECT_EQ(Field(done[0], "saves"), 1) << done[0];
  for (size_t i = 0; i < done.size(); ++i) {
    SCOPED_TRACE("game " + std::to_string(i));
    if (i > 0 && i < 3) {
      EXPECT_EQ(Field(done[i], "saves"), 0) << done[i];
    }
    EXPECT_EQ(Field(done[i], "empty"), 0) << done[i];     // never an empty or torn store
    EXPECT_EQ(Field(done[i], "warnings"), 0) << done[i];  // never a damaged file
  }
  EXPECT_TRUE(NamesStartingWith(dir, "store.json.damaged").empty());
  EXPECT_TRUE(NamesStartingWith(dir, "store.json.tmp").empty());
  const auto decoded = StoreFormat::Decode(ReadFile(dir / "store.json"));
  EXPECT_EQ(decoded.error, "");
  EXPECT_TRUE(decoded.dropped.empty());
  ASSERT_TRUE(DataFolder::SetOverride(dir.string()));
  EXPECT_EQ(KeyValueStore::GetInt("counter", -1), kWrites);
  EXPECT_EQ(KeyValueStore::GetInt("savedLevel", -1), 5);
}
