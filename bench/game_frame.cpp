// One headless frame of the game scene, against the bare libraries doing the physics and crowd
// work of the same number of animals, in the same run.
//
// BM_GameFrame/k/wide: the busiest shipped level (the most animals after population) with its
//   enemy and rescue amounts multiplied by k (1: as shipped; 2: about twice the animals). With
//   wide = 0 the extra animals crowd the same islands (twice as many per enemy island, so each
//   animal's trigger box meets twice as many neighbours); with wide = 1 the level also has k
//   times the islands on a map sqrt(k) times wider, as a bigger level would (the layout logs that a
//   few islands find no free spot: spacing grows with the map). The scene is
//   built as the app builds it, start is pressed, and the main island steers in a circle, so
//   every frame has the flow, the island mover, the animals' per-frame behaviour and roaming,
//   the follow camera, physics, crowd, animation and the HUD. One frame = Runtime::Step(0.02 s),
//   one physics step, as the baseline takes one.
// BM_IslandLife: the same busiest level as shipped (k = 1) with its islands alive: every enemy
//   island wandering and chasing, matings on the main island and passive growth, all as the
//   shipped settings have them. Before the measured frames the level plays 40 s of game time,
//   past the first passive growth step (35 s) and several mating checks, so the measured frames
//   carry grown animals, matings and births as well as the drift. Counters: "animals",
//   "wanderers" (enabled wanderers), "grown" (animals past the smallest size).
// BM_Bare/N: the bare Bullet + Detour crowd battle (BareBattle.h) with N bodies, trigger boxes
//   and agents, N the game frame's animal count at the same k: every body and agent live and
//   every trigger pair reporting, the stricter load.
// Goal: BM_GameFrame within 1.5x of BM_Bare at the same animal count, and close to linear from
// k = 1 to k = 2 ("animals" counter); BM_IslandLife within 1.5x of BM_Bare at its animal count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "BareBattle.h"
#include "animals/BaseAnimal.h"
#include "islands/IslandWander.h"
#include "content/GameScene.h"
#include "content/data/DesignDataLoader.h"
#include "content/look/IslandLooks.h"
#include "designdata/GoogleDataSync.h"
#include "platform/app/AppOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMesh.h"
#include "platform/render/Screen.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;

std::shared_ptr<game::GoogleDataSync> Records() {
  static std::shared_ptr<game::GoogleDataSync> records = [] {
    std::string error;
    return content::LoadDesignData(content::ShippedDataFolder(), error);
  }();
  return records;
}

// The level with the most animals handed out.
int BusiestLevel(const game::GoogleDataSync& data) {
  int best = 1, most = -1;
  for (const auto& level : data.levelDatas) {
    const int animals = level->startAnimalAmount + level->enemyAmount + level->allyAmount;
    if (animals > most) most = animals, best = level->level;
  }
  return best;
}

int CountAnimals() {
  int n = 0;
  for (auto* go : GameObject::FindGameObjectsWithTag("Creature"))
    if (go->GetComponent<game::BaseAnimal>()) ++n;
  return n;
}

// Sets up the game scene of the busiest level with amounts times `k`, the way the app does, with its
// scene builder in place. Returns the level, or -1 when the design data did not load.
int BuildGamePlain(int k, bool wide) {
  Application::SetHeadless(true);
  const auto dir = std::filesystem::temp_directory_path() / "arkisles-bench-game";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DataFolder::SetOverride(dir.string());
  Screen::SetSize(1080, 1920);
  auto records = Records();
  if (!records) return -1;
  auto data = content::CopyDesignData(*records);
  AppOptions options;
  options.headless = true;
  options.level = BusiestLevel(*data);
  for (auto& level : data->levelDatas)
    if (level->level == options.level) {
      level->enemyAmount *= k, level->allyAmount *= k;
      if (wide) {
        level->enemyIslandCount *= k, level->neutralIslandCount *= k, level->animalLogCount *= k;
        level->mapScale *= std::sqrt(static_cast<float>(k));
      }
    }
  Random::InitState(7);
  content::look::InstallIslandLooks();
  content::SetupGameContent(options, data);
  SceneManager::SetSceneBuilder([options] { content::BuildGameScene(options); });
  SceneManager::LoadFirstScene();
  return options.level;
}

int BuildGame(benchmark::State& state, int k, bool wide) {
  const int level = BuildGamePlain(k, wide);
  if (level < 0) state.SkipWithError("design data did not load");
  return level;
}

void SteerAndStep(Runtime& rt, float& angle) {
  angle += 0.01f;
  Input::SetScriptedAxes(Vector2{std::sin(angle), std::cos(angle)});
  rt.Step(kStep);
}

// Presses start and plays `warmup` frames steering in a circle. False (with the reason given to
// the benchmark) when the scene has no start button.
bool StartPlaying(benchmark::State& state, Runtime& rt, int warmup, float& angle) {
  rt.StepFrames(5, kStep);
  GameObject* start = GameObject::Find("startButton");
  Button* button = start ? start->GetComponent<Button>() : nullptr;
  if (!button) {
    state.SkipWithError("no startButton in the game scene");
    return false;
  }
  button->onClick.Invoke();
  for (int i = 0; i < warmup; ++i) SteerAndStep(rt, angle);
  return true;
}

void Finish(benchmark::State& state, int level) {
  Input::SetScriptedAxes(std::nullopt);
  state.counters["animals"] = CountAnimals();
  state.counters["level"] = level;
  if (!Application::failure().empty()) state.SkipWithError(Application::failure().c_str());
  DataFolder::SetOverride("");
}

void BM_GameFrame(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const bool wide = state.range(1) != 0;
  NavMesh::EnsureBuilt();
  Runtime rt;
  const int level = BuildGame(state, k, wide);
  float angle = 0.0f;
  if (level < 0 || !StartPlaying(state, rt, 120, angle)) return;  // the start sequence and a few roaming moves
  for (auto _ : state) SteerAndStep(rt, angle);
  Finish(state, level);
}

constexpr int kIslandLifeWarmup = static_cast<int>(40.0f / kStep);

void BM_IslandLife(benchmark::State& state) {
  NavMesh::EnsureBuilt();
  Runtime rt;
  const int level = BuildGame(state, 1, false);
  float angle = 0.0f;
  if (level < 0 || !StartPlaying(state, rt, kIslandLifeWarmup, angle)) return;
  for (auto _ : state) SteerAndStep(rt, angle);
  int wanderers = 0, grown = 0;
  for (auto* go : GameObject::FindGameObjectsWithTag("EnemyIsland"))
    for (auto* w : go->GetComponentsInChildren<game::IslandWander>())
      if (w->isActiveAndEnabled()) ++wanderers;
  for (auto* go : GameObject::FindGameObjectsWithTag("Creature"))
    if (auto* a = go->GetComponent<game::BaseAnimal>(); a && a->size != game::BaseCreature::Size::S) ++grown;
  state.counters["wanderers"] = wanderers;
  state.counters["grown"] = grown;
  Finish(state, level);
}

void BM_Bare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NavMesh::EnsureBuilt();
  barebattle::BareBattle battle(n);
  for (int i = 0; i < barebattle::kWarmupFrames; ++i) battle.Frame();
  for (int idx : battle.agents) battle.crowd->resetMoveTarget(idx);
  for (int i = 0; i < barebattle::kSettleFrames; ++i) battle.Frame();
  for (auto _ : state) battle.Frame();
  state.counters["animals"] = n;
}

}  // namespace

BENCHMARK(BM_GameFrame)->Args({1, 0})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandLife)->Unit(benchmark::kMicrosecond);

// The baseline runs at the animal counts the game frame reaches in each of its runs, counted in
// a game built the same way before the measured runs (island life: after its warm-up).
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  NavMesh::EnsureBuilt();
  std::vector<int> counts;
  for (auto [k, wide] : {std::pair{1, false}, {2, false}, {2, true}}) {
    int animals = 0;
    {
      Runtime rt;
      if (BuildGamePlain(k, wide) > 0) {
        rt.StepFrames(5, kStep);
        animals = CountAnimals();
      }
    }
    if (animals > 0 && std::find(counts.begin(), counts.end(), animals) == counts.end()) counts.push_back(animals);
  }
  {
    Runtime rt;
    if (BuildGamePlain(1, false) > 0) {
      rt.StepFrames(5, kStep);
      if (GameObject* start = GameObject::Find("startButton"))
        if (auto* button = start->GetComponent<Button>()) button->onClick.Invoke();
      float angle = 0.0f;
      for (int i = 0; i < kIslandLifeWarmup; ++i) SteerAndStep(rt, angle);
      Input::SetScriptedAxes(std::nullopt);
      const int animals = CountAnimals();
      if (animals > 0 && std::find(counts.begin(), counts.end(), animals) == counts.end()) counts.push_back(animals);
    }
  }
  for (int animals : counts)
    benchmark::RegisterBenchmark("BM_Bare", BM_Bare)->Arg(animals)->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
