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
//
// With the null backend (no GL needed), at 200 / 400 / 800 animals built as the gallery makes
// them (the species model builder plus an animator on the shared animal controller, half of
// them moving):
// BM_AnimateAndCollect: the animation pass and the render system's per-frame gather.
// BM_Animate: the animation pass alone (world matrices are recomputed lazily, by whoever reads
// them next, so this is the animators' own work and the marking of what moved); "allocations"
// counts the heap allocations per pass.
// BM_CollectStill: the gather alone, with the herd standing still.
// BM_PlainMatrices: a bare loop writing one world matrix per transform of the same herd (parent
// times a local pose), the least any pass that moves the parts has to do. Both report
// "perAnimal" (seconds per animal per frame) and "matrices".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Scenes.h"
#include "content/look/AnimalModels.h"
#include "content/look/World.h"
#include "platform/animation/Animator.h"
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
#include "support/CountingAllocator.h"

using namespace platform;

using counting::g_allocations;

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

// `count` species models on a grid in front of the camera, ally and enemy in turn.
std::vector<GameObject*> BuildHerd(int count) {
  const auto& names = content::look::SpeciesNames();
  std::vector<GameObject*> herd;
  for (int i = 0; i < count; ++i) {
    auto team = i % 2 ? content::look::Team::Enemy : content::look::Team::Ally;
    GameObject* m = content::look::BuildSpeciesModel(names[static_cast<size_t>(i) % names.size()], team);
    m->transform()->position({static_cast<float>(i % 10) * 2.2f - 10.0f, 0.0f, static_cast<float>(i / 10) * 2.0f - 20.0f});
    herd.push_back(m);
  }
  return herd;
}

void BM_TwoHundredAnimals(benchmark::State& state) {
  Runtime rt;
  if (!PrepareGL(state)) return;
  content::look::BuildSun();
  content::look::BuildWater(200.0f);
  Camera* cam = content::look::BuildCameraRig(22.0f, 52.0f, 80.0f);
  (void)cam;
  int renderers = 0;
  for (GameObject* m : BuildHerd(200)) renderers += static_cast<int>(m->GetComponentsInChildren<MeshRenderer>().size());
  rt.StepFrames(3);
  for (auto _ : state) rt.Step();
  Report(state);
  state.counters["meshRenderers"] = renderers;
  state.counters["culled"] = RenderSystem::Get()->lastStats().culled;
}
BENCHMARK(BM_TwoHundredAnimals)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A herd with animators, as the gallery makes it; every other animal walks.
struct AnimatedHerd {
  std::vector<GameObject*> models;
  int transforms = 0;
  explicit AnimatedHerd(int count) {
    Screen::SetSize(1080, 1920);
    content::look::BuildSun();
    content::look::BuildCameraRig(22.0f, 52.0f, 80.0f);
    models = BuildHerd(count);
    for (size_t i = 0; i < models.size(); ++i) {
      auto* anim = models[i]->AddComponent<Animator>();
      anim->controller = content::look::AnimalController();
      if (i % 2) anim->SetBool("isMoving", true);
      transforms += static_cast<int>(models[i]->GetComponentsInChildren<Transform>().size());
    }
  }
};

void ReportHerd(benchmark::State& state, int matrices) {
  state.counters["perAnimal"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
  state.counters["matrices"] = matrices;
}

void BM_AnimateAndCollect(benchmark::State& state) {
  Runtime rt;
  AnimatedHerd herd(static_cast<int>(state.range(0)));
  rt.StepFrames(3);  // every animator in its state, frame time set
  AnimationSystem* animation = AnimationSystem::Get();
  RenderSystem* render = RenderSystem::Get();
  for (auto _ : state) {
    animation->AfterUpdate();
    benchmark::DoNotOptimize(render->CountFrame());
  }
  ReportHerd(state, herd.transforms);
  state.counters["instances"] = render->lastStats().instances;
}
BENCHMARK(BM_AnimateAndCollect)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_Animate(benchmark::State& state) {
  Runtime rt;
  AnimatedHerd herd(static_cast<int>(state.range(0)));
  rt.StepFrames(3);
  AnimationSystem* animation = AnimationSystem::Get();
  const long before = g_allocations;
  for (auto _ : state) animation->AfterUpdate();
  ReportHerd(state, herd.transforms);
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Animate)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_CollectStill(benchmark::State& state) {
  Runtime rt;
  AnimatedHerd herd(static_cast<int>(state.range(0)));
  rt.StepFrames(3);
  RenderSystem* render = RenderSystem::Get();
  for (auto _ : state) benchmark::DoNotOptimize(render->CountFrame());
  ReportHerd(state, herd.transforms);
}
BENCHMARK(BM_CollectStill)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_PlainMatrices(benchmark::State& state) {
  Runtime rt;
  AnimatedHerd herd(static_cast<int>(state.range(0)));
  // Parent index and local pose of every transform of the herd, parents first.
  struct Node {
    int parent;
    Vector3 position, scale;
    Quaternion rotation;
  };
  std::vector<Node> nodes;
  for (GameObject* m : herd.models) {
    std::vector<std::pair<Transform*, int>> stack{{m->transform(), -1}};
    while (!stack.empty()) {
      auto [t, parent] = stack.back();
      stack.pop_back();
      nodes.push_back({parent, t->localPosition(), t->localScale(), t->localRotation()});
      const int self = static_cast<int>(nodes.size()) - 1;
      for (Transform* c : t->children()) stack.push_back({c, self});
    }
  }
  std::vector<Matrix4> world(nodes.size());
  float phase = 0.0f;
  for (auto _ : state) {
    phase += 0.01f;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Node& n = nodes[i];
      Matrix4 local = glm::translate(Matrix4(1.0f), n.position + Vector3{0.0f, phase, 0.0f}) *
                      glm::mat4_cast(n.rotation) * glm::scale(Matrix4(1.0f), n.scale);
      world[i] = n.parent < 0 ? local : world[static_cast<size_t>(n.parent)] * local;
    }
    benchmark::DoNotOptimize(world.data());
    benchmark::ClobberMemory();
  }
  ReportHerd(state, static_cast<int>(nodes.size()));
}
BENCHMARK(BM_PlainMatrices)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
