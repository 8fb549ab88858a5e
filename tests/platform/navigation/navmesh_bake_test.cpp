// The navigation mesh kept in its bake file: loading it gives the built mesh back, a bake that
// does not fit is built anew with one warning, and the key follows the settings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/storage/DataFolder.h"

using namespace platform;

namespace {

using Bytes = std::vector<unsigned char>;

// A file that is missing or cannot be opened gives an empty vector, not an error, so callers check
// the size or compare the contents.
Bytes ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes on return, so the bytes are in place before the mesh
// is made again.
void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 60 x 60 map (5 x 5 tiles) in a data folder of its own; the process's settings and folder
// come back afterwards.
class NavMeshBakeTest : public ::testing::Test {
 protected:
  // The order matters: the old settings are saved before Configure replaces them, and the folder
  // is switched before a mesh is made, so the bake lands in it. Process id and test name keep runs
  // side by side out of each other's folder.
  void SetUp() override {
    saved_ = NavMesh::settings();
    dir_ = std::filesystem::temp_directory_path() /
           ("arkisles-navbake-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(DataFolder::SetOverride(dir_.string()));
    NavMesh::Configure(NavMeshSettings{.halfExtent = 30.0f});
  }
  void TearDown() override {
    // Settings go back before Reload drops the small mesh, so whoever needs a mesh next gets one
    // for the saved settings and not the 60 x 60 map.
    NavMesh::Configure(saved_);
    NavMesh::Reload();
    DataFolder::SetOverride("");
    std::filesystem::remove_all(dir_);
  }

  // Drops the mesh and makes it again, from the bake if it fits.
  static void Remake() {
    // Without Reload, EnsureBuilt would find the mesh already there and never look at the bake.
    // Afterwards loadedFromBake() tells which way it went.
    NavMesh::Reload();
    ASSERT_TRUE(NavMesh::EnsureBuilt());
  }

  NavMeshSettings saved_;
  std::filesystem::path dir_;
};

// Corners of a few paths, the last ones around a carving wall.
std::vector<std::vector<Vector3>> SomePaths() {
  const Vector3 ends[][2] = {{{-10, 0, 0}, {10, 0, 0}}, {{-25, 0, -25}, {25, 0, 20}}, {{3, 0, -27}, {-28, 0, 5}}};
  std::vector<std::vector<Vector3>> out;
  // Each call appends one result per pair of ends, so out[0] to out[2] are the open paths and
  // out[3] to out[5] the same three with the wall in place.
  auto query = [&] {
    for (const auto& e : ends) {
      out.emplace_back();
      EXPECT_EQ(NavMesh::CalculatePath(e[0], e[1], out.back()), NavMeshPathStatus::PathComplete);
    }
  };
  query();
  // Local to this call, so the wall lives no longer than it and a second call begins with open
  // paths again.
  Runtime rt;
  auto* wall = GameObject::Create("Wall");
  wall->transform()->eulerAngles({0, 20, 0});
  // Turned by 20 degrees, its footprint does not line up with the axes, so the comparison covers
  // slanted edges as well.
  wall->AddComponent<NavMeshObstacle>(NavMeshObstacleDef{.shape = NavMeshObstacleShape::Box, .size = {2, 2, 30}});
  rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(wall->GetComponent<NavMeshObstacle>()->isCarving());
  query();
  // out[3] is the first pair again, from (-10, 0, 0) to (10, 0, 0), now with the wall across it.
  EXPECT_GT(out[3].size(), 2u) << "goes round the wall";
  return out;
}

}  // namespace

TEST_F(NavMeshBakeTest, LoadingTheBakeGivesTheBuiltMeshBackWithItsCarving) {
  const std::string path = NavMesh::bakePath();
  ASSERT_FALSE(path.empty());
  // SetUp emptied the folder, so the first Remake has nothing to load and must build.
  ASSERT_FALSE(std::filesystem::exists(path));
  // Opened before the first Remake, so the count at the end covers the build as well as the load.
  LogCapture log;
  Remake();
  EXPECT_FALSE(NavMesh::loadedFromBake()) << "no bake yet: built";
  EXPECT_TRUE(std::filesystem::exists(path)) << "and baked";
  const auto built = SomePaths();

  Remake();
  EXPECT_TRUE(NavMesh::loadedFromBake());
  // Corners are compared exactly, without tolerance: the loaded mesh must answer just as the built
  // one did, before and after carving.
  EXPECT_EQ(SomePaths(), built);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a missing bake is not a fault";
}

TEST_F(NavMeshBakeTest, BakeThatDoesNotFitWarnsOnceAndIsBuiltAndBakedAnew) {
  Remake();
  const std::string path = NavMesh::bakePath();
  const Bytes good = ReadAll(path);
  // Makes sure that the file is longer than the header offsets and cuts used below.
  ASSERT_GT(good.size(), 200u);
  // Offsets into the header: 8 format, 16 settings key, 24 build key.
  struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* reason;
  };
  // Flipping bits with XOR changes a byte whatever it held, which writing a fixed value could not
  // promise. Byte 27 lies in the build key that starts at 24.
  const Damage damages[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "truncated"},
      {"cut inside the header", [](Bytes& b) { b.resize(30); }, "truncated"},
      {"cut inside the layers", [](Bytes& b) { b.resize(b.size() / 2); }, "truncated"},
      {"bytes appended", [](Bytes& b) { b.insert(b.end(), 12, 0); }, "extra bytes"},
      {"not a bake", [](Bytes& b) { std::memcpy(b.data(), "{\"json\":", 8); }, "not a navigation mesh bake"},
      {"other format version", [](Bytes& b) { b[8] ^= 0x40; }, "format version"},
      {"other settings", [](Bytes& b) { b[16] ^= 1; }, "other navigation mesh settings"},
      {"other library build", [](Bytes& b) { b[27] ^= 1; }, "another build"},
      {"a layer byte flipped", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }, "damaged"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Each round spoils a fresh copy, so the damages do not add up and each reason is seen alone.
    Bytes bad = good;
    d.apply(bad);
    WriteAll(path, bad);
    LogCapture log;
    Remake();
    EXPECT_FALSE(NavMesh::loadedFromBake());
    // One warning in all, and the next two counts look for the path and the reason, so it must be
    // that single warning which holds both.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, path), 1) << "names the file";
    EXPECT_EQ(log.Count(LogLevel::Warning, d.reason), 1) << "says what is wrong";
    // Equal byte for byte, so building with the same settings has to give the same file each time.
    EXPECT_EQ(ReadAll(path), good) << "baked again";
    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, 0.5f, hit));
  }
  // The last round left a good bake behind, and this one must load it without a word.
  LogCapture log;
  Remake();
  EXPECT_TRUE(NavMesh::loadedFromBake());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  // What is not a regular file is neither read (a FIFO would block) nor replaced.
  struct Odd {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Odd odds[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "is a folder"},
  };
  for (const Odd& o : odds) {
    SCOPED_TRACE(o.name);
    // Clears the path of the good bake or of the previous odd entry, so that make can create its
    // own there.
    std::filesystem::remove_all(path);
    o.make(path);
    // Looks at the entry itself without opening it, so it cannot block on the FIFO; the same look
    // afterwards shows whether it was replaced.
    const auto kind = std::filesystem::symlink_status(path).type();
    LogCapture oddLog;
    alarm(20);  // a read that blocks ends the test program rather than hanging it
    Remake();
    // Cancels the timer, or it would go off during a later test.
    alarm(0);
    EXPECT_FALSE(NavMesh::loadedFromBake());
    EXPECT_EQ(oddLog.Count(LogLevel::Warning, path), 1);
    EXPECT_EQ(oddLog.Count(LogLevel::Warning, o.reason), 1);
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
  }
}

TEST_F(NavMeshBakeTest, KeyChangesWithEverySettingThatShapesTheMesh) {
  const NavMeshSettings base = NavMesh::settings();
  const uint64_t key = NavMesh::bakeKey();
  ASSERT_NE(key, 0u);
  struct Change {
    const char* name;
    std::function<void(NavMeshSettings&)> apply;
    // False for the settings that are only limits on numbers: changing them must keep the key, so
    // that an existing bake still fits.
    bool shapesTheMesh;
  };
  const Change changes[] = {
      {"half extent", [](NavMeshSettings& s) { s.halfExtent = 31.0f; }, true},
      {"cell size", [](NavMeshSettings& s) { s.cellSize = 0.25f; }, true},
      {"cell height", [](NavMeshSettings& s) { s.cellHeight = 0.1f; }, true},
      {"tile size", [](NavMeshSettings& s) { s.tileSize = 40; }, true},
      {"agent radius", [](NavMeshSettings& s) { s.agentRadius = 0.8f; }, true},
      {"agent height", [](NavMeshSettings& s) { s.agentHeight = 1.0f; }, true},
      {"agents per runtime", [](NavMeshSettings& s) { s.maxAgents = 64; }, false},
      {"obstacles at once", [](NavMeshSettings& s) { s.maxObstacles = 100; }, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Starts from base each time, so just one setting differs and a changed key can be put down to
    // it.
    NavMeshSettings s = base;
    c.apply(s);
    NavMesh::Configure(s);
    // Works in both directions: a key that stays when the mesh would differ fails, and so does one
    // that changes without need.
    EXPECT_EQ(NavMesh::bakeKey() != key, c.shapesTheMesh);
  }
  // Back to the first settings after eight changes: the key must depend on the values alone, not
  // on how often Configure was called.
  NavMesh::Configure(base);
  EXPECT_EQ(NavMesh::bakeKey(), key) << "the same inputs give the same key";
}
