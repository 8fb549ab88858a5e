// Rendering on this machine's GL (Mesa llvmpipe through an offscreen context), at 1080 x 1920.
//
// BM_LayoutFrame: one frame of the layout showcase (level 3 as the map generator lays it out,
// with its HUD) drawn through the OpenGL backend: runtime step, batching, GL draw and resolve.
// BM_EmptyFrame: the same backend and framebuffer with a camera and nothing to draw; the ratio
// of the two is what the scene costs over clearing and resolving the picture.
// BM_LayoutShowcaseUI: the UI's share of one drawn frame of the same showcase, headless: the
// input phase's layout and the layout and triangles made before drawing.
// BM_LayoutShowcaseUIChanged: the same with the scene changed before each frame, so both
// layouts run in full; BM_LayoutShowcaseUIDrawOnly: only the triangles, no layout.
// BM_TwoHundredAnimals: 200 animal models on screen drawn each frame; counters give the draw
// calls against the mesh renderers a draw per renderer would need (the batching ratio).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "content/Scenes.h"
#include "content/look/AnimalModels.h"
#include "content/look/World.h"
#include "platform/app/AppOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

bool PrepareGL(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Screen::SetSize(1080, 1920);
  std::string error;
  if (!RenderSystem::Get()->EnableGL(error)) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return false;
  }
  return true;
}

void Report(benchmark::State& state) {
  const RenderStats& s = RenderSystem::Get()->lastStats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = s.triangles;
}

// Installs the layout showcase (level 3 with its HUD) in the current runtime at 1080 x 1920.
bool InstallLayoutShowcase(benchmark::State& state) {
  AppOptions options;
  options.headless = true;
  options.showcase = "layout";
  options.level = 3;
  options.width = 1080;
  options.height = 1920;
  std::string error;
  if (content::Install(options, error) != 0) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void UseBenchDataFolder() {
  Application::SetHeadless(true);
  const auto dir = std::filesystem::temp_directory_path() / "arkisles-bench-render";
  std::filesystem::create_directories(dir);
  DataFolder::SetOverride(dir.string());
}

void BM_LayoutFrame(benchmark::State& state) {
  UseBenchDataFolder();
  Runtime rt;
  if (!PrepareGL(state) || !InstallLayoutShowcase(state)) return;
  rt.StepFrames(3);
  for (auto _ : state) rt.Step();
  Report(state);
}
BENCHMARK(BM_LayoutFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

enum class UIFrame { Quiet, Changed, DrawOnly };

void RunShowcaseUI(benchmark::State& state, UIFrame frame) {
  UseBenchDataFolder();
  Runtime rt;
  Screen::SetSize(1080, 1920);
  if (!InstallLayoutShowcase(state)) return;
  rt.StepFrames(3);
  UISystem* ui = UISystem::Get();
  UIDrawList list;
  for (auto _ : state) {
    if (frame != UIFrame::DrawOnly) {
      if (frame == UIFrame::Changed) detail::StructureChanged();
      ui->Input();
      if (frame == UIFrame::Changed) detail::StructureChanged();
      ui->LayoutAll();
    }
    list.Clear();
    ui->Draw(list);
    benchmark::DoNotOptimize(list.batches.data());
  }
  state.counters["uiBatches"] = static_cast<double>(list.batches.size());
}

void BM_LayoutShowcaseUI(benchmark::State& state) { RunShowcaseUI(state, UIFrame::Quiet); }
void BM_LayoutShowcaseUIChanged(benchmark::State& state) { RunShowcaseUI(state, UIFrame::Changed); }
void BM_LayoutShowcaseUIDrawOnly(benchmark::State& state) { RunShowcaseUI(state, UIFrame::DrawOnly); }
BENCHMARK(BM_LayoutShowcaseUI)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutShowcaseUIChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutShowcaseUIDrawOnly)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  Runtime rt;
  if (!PrepareGL(state)) return;
  content::look::BuildCameraRig();
  rt.StepFrames(3);
  for (auto _ : state) rt.Step();
  Report(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TwoHundredAnimals(benchmark::State& state) {
  Runtime rt;
  if (!PrepareGL(state)) return;
  content::look::BuildSun();
  content::look::BuildWater(200.0f);
  Camera* cam = content::look::BuildCameraRig(22.0f, 52.0f, 80.0f);
  (void)cam;
  const auto& names = content::look::SpeciesNames();
  int renderers = 0;
  for (int i = 0; i < 200; ++i) {
    auto team = i % 2 ? content::look::Team::Enemy : content::look::Team::Ally;
    GameObject* m = content::look::BuildSpeciesModel(names[static_cast<size_t>(i) % names.size()], team);
    m->transform()->position({static_cast<float>(i % 10) * 2.2f - 10.0f, 0.0f, static_cast<float>(i / 10) * 2.0f - 20.0f});
    renderers += static_cast<int>(m->GetComponentsInChildren<MeshRenderer>().size());
  }
  rt.StepFrames(3);
  for (auto _ : state) rt.Step();
  Report(state);
  state.counters["meshRenderers"] = renderers;
  state.counters["culled"] = RenderSystem::Get()->lastStats().culled;
}
BENCHMARK(BM_TwoHundredAnimals)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
