// Runtime frame dispatch against a plain loop over the same components, plus copies and lookups.
//
// BM_RuntimeFrame: one Runtime::Step with 10,000 active components that each have a per-frame
// call and 10,000 suspended sequences waiting in game time.
// BM_PlainLoop: the same 10,000 components' Update called through a plain vector of pointers.
// The ratio of the two is the frame-dispatch overhead.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/CoroutineScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {
constexpr int kComponents = 10'000;
constexpr int kSequences = 10'000;

struct Ticker : Component {
  float value = 0.0f;
  void Update() override { value += 1.0f; }
  Coroutine Sleep() { co_await WaitForSeconds{1.0e9f}; }
};

struct Marker : Component {};
struct Target : Component {};

std::vector<Ticker*> BuildTickers(int withSequences) {
  std::vector<Ticker*> tickers;
  tickers.reserve(kComponents);
  for (int i = 0; i < kComponents; ++i) {
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    tickers.push_back(t);
    if (i < withSequences) t->StartCoroutine(t->Sleep());
  }
  return tickers;
}
}  // namespace

static void BM_RuntimeFrame(benchmark::State& state) {
  Runtime rt;
  auto tickers = BuildTickers(kSequences);
  rt.Step();  // Start everything
  for (auto _ : state) rt.Step(0.0f);
  state.counters["components"] = kComponents;
  state.counters["sequences"] = static_cast<double>(rt.scheduler().runningCount());
  benchmark::DoNotOptimize(tickers.front()->value);
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

static void BM_PlainLoop(benchmark::State& state) {
  Runtime rt;
  auto tickers = BuildTickers(kSequences);
  std::vector<Component*> plain(tickers.begin(), tickers.end());
  for (auto _ : state) {
    for (Component* c : plain) c->Update();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(tickers.front()->value);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

// Copy of a 20-object template with a component on each object.
static void BM_Instantiate20(benchmark::State& state) {
  Runtime rt;
  GameObject* tpl = Templates::Create("Twenty");
  Transform* parent = tpl->transform();
  for (int i = 0; i < 19; ++i) {
    auto* go = GameObject::Create("Part", parent);
    go->AddComponent<Marker>();
    if (i % 4 == 3) parent = go->transform();
  }
  for (auto _ : state) {
    GameObject* copy = Instantiate(tpl);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    DestroyImmediate(copy);
    rt.Step(0.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate20)->Unit(benchmark::kMicrosecond);

// Component lookups on an object with a few components, and down a 20-object hierarchy.
static void BM_GetComponent(benchmark::State& state) {
  Runtime rt;
  auto* go = GameObject::Create("A");
  go->AddComponent<Marker>();
  go->AddComponent<Ticker>();
  go->AddComponent<Target>();
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Target>());
}
BENCHMARK(BM_GetComponent);

static void BM_GetComponentInChildren(benchmark::State& state) {
  Runtime rt;
  auto* root = GameObject::Create("Root");
  Transform* parent = root->transform();
  for (int i = 0; i < 19; ++i) {
    auto* go = GameObject::Create("Part", parent);
    go->AddComponent<Marker>();
    parent = go->transform();
  }
  parent->gameObject()->AddComponent<Target>();
  for (auto _ : state) benchmark::DoNotOptimize(root->GetComponentInChildren<Target>());
}
BENCHMARK(BM_GetComponentInChildren);

BENCHMARK_MAIN();
