// Effects in the running game scene: the frame with 50 effects alive against the same scene with
// none, in the same run.
//
// BM_EffectsFrame/N: level 1 as the app installs it, start pressed, the herd settled; then the
//   FXManager fires one of its eleven effects every 2 s / N near the main island's animals,
//   cycling through them, so N effects are alive in every measured frame (each lives 2 s). One
//   frame = Runtime::Step(1/60 s) plus RenderSystem::CountFrame (the batching a drawn frame does,
//   without GL). Counters: "drawCalls" (of the last frame), "liveEffects", "particles".
// Goal: 50 effects add fewer than 10 draw calls to the frame with none; the frame cost is shown
//   next to the bare one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "animals/BaseAnimal.h"
#include "animals/FXManager.h"
#include "content/Scenes.h"
#include "islands/IslandControl.h"
#include "platform/app/AppOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLifetime = 2.0f;

bool InstallLevelOne(benchmark::State& state) {
  Application::SetHeadless(true);
  const auto dir = std::filesystem::temp_directory_path() / "arkisles-bench-effects";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DataFolder::SetOverride(dir.string());
  Random::InitState(3);
  AppOptions options;
  options.headless = true;
  options.level = 1;
  options.width = 540;
  options.height = 960;
  std::string error;
  if (content::Install(options, error) != 0) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

using Fire = std::function<void(game::FXManager&, const Vector3&)>;
const std::vector<Fire>& EveryEffect() {
  static const std::vector<Fire> all = {
      [](auto& f, auto& p) { f.PlaySpawnGood(p, 1.0f); },      [](auto& f, auto& p) { f.PlaySpawnEvil(p, 1.0f); },
      [](auto& f, auto& p) { f.PlaySpawnGold(p, 1.0f); },      [](auto& f, auto& p) { f.PlayAllyDead(p, 1.0f); },
      [](auto& f, auto& p) { f.PlayEnemyDead(p, 1.0f); },      [](auto& f, auto& p) { f.PlayAttackHit(p); },
      [](auto& f, auto& p) { f.PlayEnemyAttackHit(p); },       [](auto& f, auto& p) { f.PlayBananaHit(p); },
      [](auto& f, auto& p) { f.PlaySeedHit(p); },              [](auto& f, auto& p) { f.PlaySkill(p, 1.0f); },
      [](auto& f, auto& p) { f.PlaySkillShockwave(p, 1.0f); },
  };
  return all;
}

// Effect copies alive in the scene (roots named after a template) and their particles.
std::pair<int, int> LiveEffects(const game::FXManager& fx) {
  const game::FXManager::FXData& d = fx.datas;
  const GameObject* templates[] = {d.spawnGood.get(), d.spawnEvil.get(), d.spawnGold.get(), d.allyDead.get(),
                                   d.enemyDead.get(), d.attackHit.get(), d.enemyAttackHit.get(), d.bananaHit.get(),
                                   d.seedHit.get(),   d.skillCharge.get(), d.skillShockwave.get()};
  int effects = 0, particles = 0;
  for (GameObject* root : Runtime::Current()->activeScene()->GetRootGameObjects())
    for (const GameObject* t : templates)
      if (t && root->name == t->name) {
        ++effects;
        for (const ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>()) particles += ps->particleCount();
      }
  return {effects, particles};
}

void BM_EffectsFrame(benchmark::State& state) {
  const int live = static_cast<int>(state.range(0));
  Runtime rt;
  if (!InstallLevelOne(state)) return;
  rt.StepFrames(5, kFrame);
  GameObject* start = GameObject::Find("startButton");
  Button* button = start ? start->GetComponent<Button>() : nullptr;
  game::FXManager* fx = game::FXManager::Instance.get();
  if (!button || !fx || !game::IslandControl::Instance) {
    state.SkipWithError("no startButton, FXManager or main island in the game scene");
    return;
  }
  button->Click();
  rt.StepFrames(180, kFrame);
  const auto& animals = game::IslandControl::Instance->animals;
  const float perFrame = static_cast<float>(live) * kFrame / kLifetime;  // effects fired per frame
  float due = 0.0f;
  size_t next = 0;
  for (auto _ : state) {
    for (due += perFrame; due >= 1.0f; due -= 1.0f) {
      Vector3 at = game::IslandControl::Instance->transform()->position();
      if (!animals.empty() && animals[next % animals.size()]) at = animals[next % animals.size()]->transform()->position();
      EveryEffect()[next % EveryEffect().size()](*fx, at);
      ++next;
    }
    rt.Step(kFrame);
    benchmark::DoNotOptimize(RenderSystem::Get()->CountFrame().drawCalls);
  }
  const auto [effects, particles] = LiveEffects(*fx);
  state.counters["drawCalls"] = RenderSystem::Get()->lastStats().drawCalls;
  state.counters["liveEffects"] = effects;
  state.counters["particles"] = particles;
  if (!Application::failure().empty()) state.SkipWithError(Application::failure().c_str());
  DataFolder::SetOverride("");
}

}  // namespace

BENCHMARK(BM_EffectsFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
