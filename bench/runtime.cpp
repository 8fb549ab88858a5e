// Runtime frame dispatch against a plain loop over the same components, plus copies and lookups.
//
// BM_RuntimeFrame: one Runtime::Step with 10,000 active components that each have a per-frame
// call and 10,000 suspended sequences waiting in game time.
// BM_PlainLoop: the same 10,000 components' Update called through a plain vector of pointers.
// The ratio of the two is the frame-dispatch overhead.
//
// BM_DestroyHalfAnimals/N: N species models (the game's own model builder) live, every other one
// destroyed in one frame: the Destroy calls and the frame that carries them out.
// BM_FreeHalfPlain/N: the same count of bare heap objects (one per game object and component
// the destroyed models had) freed from a vector and the vector compacted; the ratio of the two
// is what the runtime's bookkeeping adds over freeing the memory.
//
// BM_GetComponentMany against BM_TypedPointerMany: a component looked up on each of 64 objects
// against the same component read from a plain array of typed pointers (per item).
// BM_GetComponentManyAlternating: two classes in turn, so no lookup finds the last answer.
//
// BM_EventInvoke/N against BM_FunctionLoop/N: an Event<> with N listeners invoked, against a
// plain vector of the same N std::function listeners called in a loop (per invocation).
// BM_EventInvokeOwned/N and BM_EventInvokeBound/N: the same with each listener tied to an owner
// object, or bound to a component's member function.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "content/look/AnimalModels.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/Event.h"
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

// Lookups spread over many objects, as a system walking its objects does them.
namespace {
constexpr int kLookupObjects = 64;
std::vector<GameObject*> BuildLookupObjects() {
  std::vector<GameObject*> objects;
  for (int i = 0; i < kLookupObjects; ++i) {
    auto* go = GameObject::Create("L");
    go->AddComponent<Marker>();
    go->AddComponent<Ticker>();
    go->AddComponent<Target>();
    objects.push_back(go);
  }
  return objects;
}
}  // namespace

static void BM_GetComponentMany(benchmark::State& state) {
  Runtime rt;
  auto objects = BuildLookupObjects();
  for (auto _ : state)
    for (GameObject* go : objects) benchmark::DoNotOptimize(go->GetComponent<Target>());
  state.SetItemsProcessed(state.iterations() * kLookupObjects);
}
BENCHMARK(BM_GetComponentMany);

// Two classes asked for in turn on each object: every lookup misses the remembered one and
// walks the object's components.
static void BM_GetComponentManyAlternating(benchmark::State& state) {
  Runtime rt;
  auto objects = BuildLookupObjects();
  for (auto _ : state)
    for (GameObject* go : objects) {
      benchmark::DoNotOptimize(go->GetComponent<Target>());
      benchmark::DoNotOptimize(go->GetComponent<Marker>());
    }
  state.SetItemsProcessed(state.iterations() * kLookupObjects * 2);
}
BENCHMARK(BM_GetComponentManyAlternating);

static void BM_TypedPointerMany(benchmark::State& state) {
  Runtime rt;
  auto objects = BuildLookupObjects();
  std::vector<Target*> typed;
  for (GameObject* go : objects) typed.push_back(go->GetComponent<Target>());
  for (auto _ : state)
    for (Target* t : typed) benchmark::DoNotOptimize(t);
  state.SetItemsProcessed(state.iterations() * kLookupObjects);
}
BENCHMARK(BM_TypedPointerMany);

// ---- destroying half of a battle's animals in one frame ----
namespace {
std::vector<GameObject*> BuildAnimals(int count) {
  const auto& names = content::look::SpeciesNames();
  std::vector<GameObject*> animals;
  animals.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto team = i % 2 ? content::look::Team::Enemy : content::look::Team::Ally;
    GameObject* m = content::look::BuildSpeciesModel(names[static_cast<size_t>(i) % names.size()], team);
    m->transform()->position({static_cast<float>(i % 40) * 2.0f, 0.0f, static_cast<float>(i / 40) * 2.0f});
    animals.push_back(m);
  }
  return animals;
}

// Game objects and components of a model's hierarchy.
int PartCount(const GameObject* root) {
  int parts = 0;
  std::vector<const GameObject*> stack{root};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    parts += 1 + static_cast<int>(go->components().size());
    for (Transform* c : go->transform()->children()) stack.push_back(c->gameObject());
  }
  return parts;
}
}  // namespace

static void BM_DestroyHalfAnimals(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int parts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = std::make_unique<Runtime>();
    auto animals = BuildAnimals(n);
    rt->Step(0.0f);
    parts = 0;
    for (int i = 0; i < n; i += 2) parts += PartCount(animals[static_cast<size_t>(i)]);
    state.ResumeTiming();
    for (int i = 0; i < n; i += 2) Destroy(animals[static_cast<size_t>(i)]);
    rt->Step(0.0f);
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["animals"] = n;
  state.counters["partsFreed"] = parts;
}
BENCHMARK(BM_DestroyHalfAnimals)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(10);

// The plain baseline: the same count of parts as bare heap objects, every other animal freed.
static void BM_FreeHalfPlain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int partsPerAnimal = 0;
  {
    Runtime rt;
    auto animals = BuildAnimals(n);
    int total = 0;
    for (GameObject* a : animals) total += PartCount(a);
    partsPerAnimal = total / n;
  }
  struct Part {
    virtual ~Part() = default;
    float data[16] = {};
  };
  using Animal = std::vector<std::unique_ptr<Part>>;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<Animal>> animals;
    for (int i = 0; i < n; ++i) {
      auto a = std::make_unique<Animal>();
      for (int p = 0; p < partsPerAnimal; ++p) a->push_back(std::make_unique<Part>());
      animals.push_back(std::move(a));
    }
    state.ResumeTiming();
    for (size_t i = 0; i < animals.size(); i += 2) animals[i].reset();
    std::erase_if(animals, [](const auto& a) { return !a; });
    benchmark::DoNotOptimize(animals.data());
  }
  state.counters["animals"] = n;
  state.counters["partsFreed"] = static_cast<double>(partsPerAnimal) * ((n + 1) / 2);
}
BENCHMARK(BM_FreeHalfPlain)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- events ----

static void BM_EventInvoke(benchmark::State& state) {
  Event<> ev;
  int hits = 0;
  for (int64_t i = 0; i < state.range(0); ++i) ev.Subscribe([&hits] { ++hits; });
  for (auto _ : state) {
    ev.Invoke();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_EventInvoke)->Arg(8)->Arg(64);

static void BM_EventInvokeOwned(benchmark::State& state) {
  Runtime rt;
  GameObject* owner = GameObject::Create("Owner");
  Event<> ev;
  int hits = 0;
  for (int64_t i = 0; i < state.range(0); ++i) ev.Subscribe(owner, [&hits] { ++hits; });
  for (auto _ : state) {
    ev.Invoke();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_EventInvokeOwned)->Arg(8)->Arg(64);

static void BM_EventInvokeBound(benchmark::State& state) {
  Runtime rt;
  auto* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
  Event<> ev;
  for (int64_t i = 0; i < state.range(0); ++i) ev.Bind(ticker, &Ticker::Update);
  for (auto _ : state) {
    ev.Invoke();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(ticker->value);
}
BENCHMARK(BM_EventInvokeBound)->Arg(8)->Arg(64);

static void BM_FunctionLoop(benchmark::State& state) {
  std::vector<std::function<void()>> listeners;
  int hits = 0;
  for (int64_t i = 0; i < state.range(0); ++i) listeners.emplace_back([&hits] { ++hits; });
  for (auto _ : state) {
    for (const auto& f : listeners) f();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FunctionLoop)->Arg(8)->Arg(64);

BENCHMARK_MAIN();
