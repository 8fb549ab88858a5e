// Cold start of the game scene with its navigation mesh, from the bake against building the
// mesh, in the same run.
//
// Each iteration is what a fresh game process does before its first frame: a new runtime, the
// navigation mesh made (NavMesh::EnsureBuilt after NavMesh::Reload drops the last one), the
// game scene installed headless (design data, templates, scene) and its first frame stepped.
// BM_ColdStart/baked loads the mesh from the bake in the benchmark's data folder;
// BM_ColdStart/built deletes the bake first, so it rasterises the mesh and writes the bake, as
// the first run does. BM_ColdStart/none skips the mesh: the scene's own share. BM_Mesh times
// the mesh alone the same two ways. Only the work up to the first frame is timed, not the
// runtime's teardown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "content/Scenes.h"
#include "platform/app/AppOptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/storage/DataFolder.h"

using namespace platform;

namespace {

enum Mesh { kNone = 0, kBaked = 1, kBuilt = 2 };

void UseBenchFolder() {
  static const bool ready = [] {
    const auto dir = std::filesystem::temp_directory_path() / "arkisles-bench-navmesh";
    std::filesystem::create_directories(dir);
    DataFolder::SetOverride(dir.string());
    Application::SetHeadless(true);
    NavMesh::EnsureBuilt();  // the bake exists from here on
    return true;
  }();
  (void)ready;
}

// Drops the mesh (and for a build, its bake) so the next EnsureBuilt makes it afresh.
void Forget(Mesh mesh) {
  NavMesh::Reload();
  if (mesh == kBuilt) std::filesystem::remove(NavMesh::bakePath());
}

bool MakeMesh(benchmark::State& state, Mesh mesh) {
  if (mesh == kNone) return true;
  if (!NavMesh::EnsureBuilt() || NavMesh::loadedFromBake() != (mesh == kBaked)) {
    state.SkipWithError("the mesh did not come the way this benchmark measures");
    return false;
  }
  return true;
}

void BM_ColdStart(benchmark::State& state) {
  UseBenchFolder();
  const Mesh mesh = static_cast<Mesh>(state.range(0));
  AppOptions options;
  options.headless = true;
  options.seed = 1;
  for (auto _ : state) {
    Forget(mesh);
    const auto start = std::chrono::steady_clock::now();
    Runtime rt;
    if (!MakeMesh(state, mesh)) return;
    std::string error;
    if (content::Install(options, error) != 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    rt.Step(1.0f / 60.0f);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_ColdStart)->ArgName("mesh")->Arg(kBaked)->Arg(kBuilt)->Arg(kNone)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Mesh(benchmark::State& state) {
  UseBenchFolder();
  const Mesh mesh = static_cast<Mesh>(state.range(0));
  for (auto _ : state) {
    Forget(mesh);
    const auto start = std::chrono::steady_clock::now();
    if (!MakeMesh(state, mesh)) return;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_Mesh)->ArgName("mesh")->Arg(kBaked)->Arg(kBuilt)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
