// The arkisles program run headless: flags, exit codes and the scene snapshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/core/Json.h"

namespace fs = std::filesystem;
using platform::Json;

namespace {
struct GameRun {
  // The program's exit code, or -1 when it could not be started or did not exit normally, for
  // example when a signal ended it.
  int status;
  std::string output;
};

GameRun RunGame(const std::string& args) {
  // The string goes through the shell, so spaces in args separate arguments. popen captures only
  // standard output; 2>&1 joins standard error to it so that error messages can be checked too.
  const std::string cmd = std::string(ARK_BINARY_DIR) + "/arkisles " + args + " 2>&1";
  GameRun r{-1, {}};
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  // A line longer than 511 characters arrives in several pieces, which the loop joins again.
  // Reading until end of file also lets the program finish writing before the pipe is closed.
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) r.output += buf;
  // pclose gives a wait status, not the exit code: on Linux an exit with 2 comes back as 512, so
  // it has to be unpacked with the macros.
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The process id keeps test processes running side by side apart, and the name keeps the tests of
// one process apart. Anything left under the same path is removed first, so the folder starts
// empty.
fs::path TempDir(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("arkisles_app_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}
}  // namespace

TEST(HeadlessAppTest, BadFlagsPrintUsageAndExitWithStatusTwo) {
  struct Case {
    const char* args;
    const char* mentions;
  };
  // Each row is one command line that must be refused with status 2, the quoted text and the
  // usage. The row for level 33 is compiled only without ARK_RELEASE.
  for (Case c : {Case{"--headless --frames ten", "--frames"}, Case{"--headless --seed -4", "--seed"},
                 Case{"--headless --wobble", "--wobble"}, Case{"--headless --frames", "--frames"},
                 Case{"--headless --level 0", "--level"}, Case{"--headless --showcase nosuchscene", "nosuchscene"},
#ifndef ARK_RELEASE
                 Case{"--headless --level 33", "--level: 33 is not a level of the campaign (1..32)"},
#endif
                 Case{"--headless --dump-state --frames 5", "--dump-state needs a file name"},
                 Case{"--headless --result --autoplay", "--result needs a file name"},
                 Case{"--headless --autoplay=yes", "--autoplay takes no value"},
                 Case{"--headless --autoplay --showcase gallery", "--autoplay and --result play the game"},
                 Case{"--headless --data-dir /dev/null", "--data-dir: cannot use the folder \"/dev/null\": Not a directory"},
                 Case{"--headless --assets /nonexistent/assets", "--assets: \"/nonexistent/assets\" is not a folder"}}) {
    GameRun r = RunGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: arkisles"), std::string::npos) << c.args << "\n" << r.output;
  }
  GameRun r = RunGame("--headless --frames ten");
  EXPECT_NE(r.output.find("usage: arkisles"), std::string::npos);

  // A script with a bad line names the file and the line.
  fs::path dir = TempDir("script");
  std::ofstream(dir / "bad.txt") << "0.5 tap\n1.0 wiggle 3\n";
  r = RunGame("--headless --script " + (dir / "bad.txt").string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("bad.txt:2"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

TEST(HeadlessAppTest, SnapshotHasTheStableFormat) {
  fs::path dir = TempDir("snapshot");
  fs::path out = dir / "state.json";
  GameRun r = RunGame("--headless --frames 7 --seed 5 --data-dir " + (dir / "data").string() + " --dump-state " +
                  out.string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(out);
  // With exceptions turned off, bad or missing JSON gives a discarded value, which the next check
  // reports as an ordinary test failure.
  Json j = Json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["frame"], 7);
  // Headless time advances by a fixed 1/60 s per frame, so seven frames give about 0.1167 s
  // however fast the machine is. The tolerance only covers rounding.
  EXPECT_NEAR(j["time"].get<double>(), 7.0 / 60.0, 1e-4);
  ASSERT_TRUE(j["objects"].is_array());
  ASSERT_FALSE(j["objects"].empty());
  // Filled while walking the list, so a parent is found only if it was listed earlier. That makes
  // the lookup below a check of the order as well.
  std::map<int64_t, std::string> paths;
  for (const Json& o : j["objects"]) {
    for (const char* key : {"id", "parent", "path", "name", "tag", "layer", "active", "position", "yaw", "scale",
                            "components"})
      EXPECT_TRUE(o.contains(key)) << key << " missing in " << o.dump();
    EXPECT_EQ(o["position"].size(), 3u);
    EXPECT_EQ(o["scale"].size(), 3u);
    EXPECT_TRUE(o["components"].is_object());
    paths[o["id"].get<int64_t>()] = o["path"];
    if (!o["parent"].is_null()) {
      // Parents come before their children, and the path extends the parent's.
      auto parent = paths.find(o["parent"].get<int64_t>());
      // Must stop the test here, because the next line dereferences the iterator.
      ASSERT_NE(parent, paths.end());
      EXPECT_EQ(o["path"].get<std::string>(), parent->second + "/" + o["name"].get<std::string>());
    }
  }
  fs::remove_all(dir);
}

TEST(HeadlessAppTest, OptionParserAcceptsBothValueForms) {
  platform::AppOptions o;
  auto r = platform::ParseAppOptions({"--headless", "--frames=12", "--seed", "99", "--size", "1080x1920"}, o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  // The seed is optional; a missing one becomes 0 and fails the comparison.
  EXPECT_EQ(o.seed.value_or(0), 99u);
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 1920);
  platform::AppOptions bad;
  EXPECT_FALSE(platform::ParseAppOptions({"--size", "big"}, bad).ok);
  EXPECT_FALSE(platform::ParseAppOptions({"--headless=yes"}, bad).ok);
  // A bad value is quoted with its line breaks escaped: the message stays one line.
  struct Bad {
    std::vector<std::string> args;
    const char* shown;
  };
  // The arguments hold a real line break, while the expected text holds a backslash followed by n,
  // inside quotes. The last row shows that an unknown flag's own name is escaped in the same way.
  for (const Bad& c : {Bad{{"--frames", "1\n2"}, "\"1\\n2\""}, Bad{{"--seed", "1\n2"}, "\"1\\n2\""},
                       Bad{{"--level", "1\n2"}, "\"1\\n2\""}, Bad{{"--size", "1\n2"}, "\"1\\n2\""},
                       Bad{{"--wob\nble"}, "\"--wob\\nble\""}}) {
    const auto r = platform::ParseAppOptions(c.args, bad);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.shown), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(HeadlessAppTest, AValueStartingWithTwoDashesIsAMissingValue) {
  // Every flag here takes a value. Followed by "--headless", each must report a missing value
  // instead of swallowing the next flag as its value.
  for (const char* flag : {"--frames", "--seed", "--level", "--size", "--data-dir", "--dump-state", "--script",
                           "--screenshot", "--showcase", "--assets", "--result"}) {
    platform::AppOptions o;
    auto r = platform::ParseAppOptions({flag, "--headless"}, o);
    EXPECT_FALSE(r.ok) << flag;
    // rfind with start position 0 can only match at the beginning, so this checks that the message
    // starts with the flag's name.
    EXPECT_EQ(r.error.rfind(std::string(flag) + " needs", 0), 0u) << r.error;
  }
  // After "=" the value is what was written.
  platform::AppOptions o;
  // The arguments are passed as a vector with no shell between, so "my assets" stays one value
  // despite its space.
  ASSERT_TRUE(platform::ParseAppOptions({"--dump-state=--odd.json", "--assets", "my assets"}, o).ok);
  EXPECT_EQ(o.dumpState, "--odd.json");
  EXPECT_EQ(o.assetDir, "my assets");
}

// Output files that cannot be written are refused before the first frame (the run asks for
// far more frames than it could run in the test's time) with the system's reason.
TEST(HeadlessAppTest, UnwritableOutputsAreRefusedBeforeTheFirstFrame) {
  fs::path dir = TempDir("outputs");
  fs::create_directories(dir / "folder");
  // The folder "missing" is never created. The dump stands on the script's second line, which is
  // why the last case expects script.txt:2.
  std::ofstream(dir / "script.txt") << "0 tap\n0.5 dump " << (dir / "missing" / "s.json").string() << "\n";
  struct Case {
    std::string args;
    std::string mentions;
  };
  // Two billion still fits a signed 32-bit int, and at 60 frames per second it is over a year of
  // game time. A run that checked its outputs only at the end would never get there during the
  // test.
  const std::string many = "--headless --frames 2000000000 --data-dir " + (dir / "data").string();
  for (const Case& c : {Case{many + " --dump-state " + (dir / "missing/state.json").string(),
                             "--dump-state \"" + (dir / "missing/state.json").string() + "\": folder \""},
                        Case{many + " --screenshot " + (dir / "folder").string(), "is a folder, not a file"},
                        Case{many + " --autoplay --result " + (dir / "missing/r.json").string(),
                             "--result \"" + (dir / "missing/r.json").string() + "\": folder \""},
                        Case{"--headless --data-dir " + (dir / "data").string() + " --script " + (dir / "script.txt").string(),
                             "script.txt:2: dump \""}}) {
    GameRun r = RunGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
  }
  GameRun r = RunGame(many + " --dump-state " + (dir / "missing/state.json").string());
  EXPECT_NE(r.output.find("No such file or directory"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

// --assets reads the design records from a copy, and a broken copy is named in the error.
TEST(HeadlessAppTest, AssetsFlagReadsAnEditedCopy) {
  fs::path dir = TempDir("assets");
  // The copy is what gets broken below, so the source tree's own assets stay untouched.
  fs::copy(fs::path(ARK_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
  const std::string common = "--headless --frames 1 --data-dir " + (dir / "data").string() + " --assets " +
                             (dir / "assets").string();
  // The unedited copy has to work first; otherwise the later failure could come from the copying
  // and not from the edit.
  GameRun good = RunGame(common + " --dump-state " + (dir / "state.json").string());
  ASSERT_EQ(good.status, 0) << good.output;
  // Opening for output truncates the file, so the whole record file becomes this one unfinished
  // array.
  std::ofstream(dir / "assets/data/LevelData.json") << "{\"levelDatas\": [";
  GameRun broken = RunGame(common);
  // Status 1, not 2: the command line is valid and it is the content that fails to load.
  EXPECT_EQ(broken.status, 1) << broken.output;
  EXPECT_NE(broken.output.find((dir / "assets/data/LevelData.json").string()), std::string::npos) << broken.output;
  fs::remove_all(dir);
}

TEST(HeadlessAppTest, AHeldKeySteersTheJoystickAndEscapeEndsTheRunCleanly) {
  fs::path dir = TempDir("keys");
  const fs::path mid = dir / "mid.json", end = dir / "end.json";
  // Times are in seconds. Right is held from 0 to 0.6, so the dump at 0.5 sees the stick pushed,
  // and the snapshot written at the end sees it released.
  std::ofstream(dir / "keys.txt") << "0 keydown Right\n0.5 dump " << mid.string() << "\n0.6 keyup Right\n1 key Escape\n";
  // 600 frames would be ten seconds, so ending near frame 60 can only come from the Escape in the
  // script.
  GameRun r = RunGame("--headless --frames 600 --showcase layout --level 1 --seed 3 --data-dir " + (dir / "data").string() +
                      " --script " + (dir / "keys.txt").string() + " --dump-state " + end.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // Gives a two-element array of frame number and joystick state, or a null value if the file
  // cannot be parsed or has no joystick. Null has size 0, so the size checks below catch both.
  auto stick = [](const fs::path& file) {
    std::ifstream in(file);
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) return Json();
    for (const Json& o : j["objects"])
      if (o["path"] == "MainCanvas/Joystick") return Json{j["frame"], o["components"]["Joystick"]};
    return Json();
  };
  const Json held = stick(mid), last = stick(end);
  ASSERT_EQ(held.size(), 2u) << "no joystick in " << mid;
  EXPECT_EQ(held[1]["horizontal"], 1.0);
  EXPECT_EQ(held[1]["vertical"], 0.0);
  // Escape at one second ends the run there, with the snapshot written as on any quit.
  ASSERT_EQ(last.size(), 2u) << "no joystick in " << end;
  EXPECT_EQ(last[1]["horizontal"], 0.0);
  // One second is 60 frames at 1/60 s; up to two more are allowed for the key to be handled and
  // the run to end.
  EXPECT_GE(last[0].get<int>(), 60);
  EXPECT_LE(last[0].get<int>(), 62);
  fs::remove_all(dir);
}
