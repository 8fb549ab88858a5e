// Lifecycle order, creation during a frame, activation, and destruction seen through references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {
// Records lifecycle callbacks as "id.Callback" strings in one shared log and compares that log
// with the expected order after stepping the runtime. Tests create objects, change their state or
// destroy them, step some frames, then read the log, or check references to see when objects
// disappear. Awake and OnEnable can run inside AddComponent, while Start and the update calls wait
// for a step, so where a test clears the log decides which calls it sees. The log outlives a
// single test and is emptied before each one.
std::vector<std::string> g_calls;

struct Recorder : Component {
  std::string id = "r";
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Creates a new object from its first Update.
struct Spawner : Component {
  Ref<GameObject> spawned;
  // The reference doubles as a run-once guard: later Updates return early for as long as the
  // spawned object lives.
  void Update() override {
    if (spawned) return;
    auto* go = GameObject::Create("Spawned");
    go->AddComponent<Recorder>()->id = "s";  // Awake/OnEnable ran with the default id
    spawned = go;
    g_calls.push_back("spawned");
  }
};

// Gives the position of the first matching entry, or -1 when the call never happened. Since -1 is
// below every real position, an order check by itself does not prove that the earlier call took
// place.
int IndexOf(const std::string& call) {
  for (size_t i = 0; i < g_calls.size(); ++i)
    if (g_calls[i] == call) return static_cast<int>(i);
  return -1;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // A fixture is built anew for each test, so every test gets its own Runtime with no objects left
  // from the one before.
  Runtime rt;
};
}  // namespace

TEST_F(LifecycleTest, CallsComeInLifecycleOrder) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  rt.Step(0.02f);  // exactly one fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "Destroy waits for the end of the frame";
  // A zero-length step adds no time for a fixed step, so FixedUpdate is missing from the list
  // below, yet Update and LateUpdate still run before the end-of-frame destruction.
  rt.Step(0.0f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
  GameObject::Create("Spawner")->AddComponent<Spawner>();
  rt.Step();
  ASSERT_GE(IndexOf("spawned"), 0);
  // The log reads r.Awake, r.OnEnable, spawned, so Awake sits exactly two places before the
  // marker.
  EXPECT_EQ(IndexOf("r.Awake"), IndexOf("spawned") - 2) << "Awake and OnEnable run inside AddComponent";
  EXPECT_EQ(IndexOf("s.Start"), -1) << "no Start in the frame it was created";
  EXPECT_EQ(IndexOf("s.Update"), -1);
  EXPECT_EQ(IndexOf("s.LateUpdate"), -1) << "not started yet, so no LateUpdate either";
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateGetsStartThenUpdateNextFrame) {
  GameObject::Create("Spawner")->AddComponent<Spawner>();
  rt.Step();
  g_calls.clear();
  rt.Step();
  EXPECT_LT(IndexOf("s.Start"), IndexOf("s.Update"));
  // Rules out a missing Start, whose -1 would also satisfy the order check above.
  EXPECT_GE(IndexOf("s.Start"), 0);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
  auto* parent = GameObject::Create("Parent");
  // Switched off before the child exists, so the child is active itself but not in the hierarchy,
  // and its Awake is held back as well.
  parent->SetActive(false);
  auto* child = GameObject::Create("Child", parent->transform());
  child->AddComponent<Recorder>();
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  rt.StepFrames(3);
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  // The held-back Awake runs inside SetActive, before any step.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  rt.Step();
  EXPECT_GE(IndexOf("r.Update"), 0);
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
  rt.Step();
  // Still just the OnDisable entry, so the step made no call on the inactive object.
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  // AddComponent has already run Awake and OnEnable by now; only Start is still outstanding, and
  // it has to wait until the component is enabled again.
  r->enabled(false);
  rt.Step();
  EXPECT_EQ(IndexOf("r.Start"), -1);
  r->enabled(true);
  rt.Step();
  EXPECT_LT(IndexOf("r.Start"), IndexOf("r.Update"));
}

TEST_F(LifecycleTest, DestroyEmptiesReferencesAtTheEndOfTheFrameWithChildren) {
  auto* parent = GameObject::Create("Parent");
  auto* child = GameObject::Create("Child", parent->transform());
  // References are taken before the destroy because they can be asked about the objects
  // afterwards, when the raw pointers must no longer be followed.
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Recorder> comp(child->AddComponent<Recorder>());
  Destroy(parent);
  EXPECT_TRUE(parentRef && childRef && comp) << "still there until the frame ends";
  EXPECT_TRUE(parent->destroyPending());
  rt.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(comp);
  EXPECT_GE(IndexOf("r.OnDestroy"), 0);
  EXPECT_EQ(rt.activeScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesReferencesAtOnce) {
  auto* go = GameObject::Create("A");
  auto* child = GameObject::Create("Child", go->transform());
  Ref<Recorder> comp(child->AddComponent<Recorder>());
  Ref<GameObject> childRef(child);
  DestroyImmediate(go);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(g_calls.back(), "r.OnDestroy");
  rt.Step();  // nothing left to call
  // The last entry is unchanged, so the step added no calls.
  EXPECT_EQ(g_calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesGameTime) {
  auto* go = GameObject::Create("A");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  rt.StepFrames(20);  // 0.333 s
  EXPECT_TRUE(ref);
  Time::timeScale(0.0f);
  // Sixty frames would be a full second at normal speed, well past the 0.5 s delay, but with a
  // time scale of 0 none of it counts.
  rt.StepFrames(60);
  EXPECT_TRUE(ref) << "a paused game keeps the object";
  Time::timeScale(1.0f);
  // 20 + 11 = 31 frames of 1/60 s make about 0.517 s of game time, just past the delay.
  rt.StepFrames(11);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Destroy(r);
  rt.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, ComponentLookupRespectsHierarchyAndActivity) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root->transform());
  auto* b = GameObject::Create("B", a->transform());
  auto* rb = b->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
  EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
  EXPECT_EQ(rb->GetComponentInParent<Recorder>(), rb);
  a->SetActive(false);
  // B is still active itself, but its parent A is off; the default search goes by activity in the
  // hierarchy and skips it, while passing true includes it.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rb);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
  EXPECT_TRUE(root->GetComponentsInChildren<Recorder>().empty());
}

TEST_F(LifecycleTest, FindByNameAndPath) {
  auto* root = GameObject::Create("Canvas");
  auto* hud = GameObject::Create("HUD", root->transform());
  auto* gold = GameObject::Create("Gold", hud->transform());
  gold->tag = "Food";
  EXPECT_EQ(GameObject::Find("Gold"), gold);
  EXPECT_EQ(GameObject::Find("Canvas/HUD/Gold"), gold);
  EXPECT_EQ(root->transform()->Find("HUD/Gold"), gold->transform());
  EXPECT_EQ(root->transform()->Find("HUD/Nope"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Food"), gold);
  // Switching off the HUD hides Gold from the global Find, though Gold itself is still switched
  // on; GetPath does not depend on activity.
  hud->SetActive(false);
  EXPECT_EQ(GameObject::Find("Gold"), nullptr);
  EXPECT_EQ(gold->transform()->GetPath(), "Canvas/HUD/Gold");
}
