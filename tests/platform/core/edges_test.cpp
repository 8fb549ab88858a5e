// Edges the game reaches: destruction, reparenting, restarts, reloads and failures that happen
// from inside the runtime's own callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {
// Runs whatever the test hands it from the chosen callback.
struct Hook : Component {
  std::function<void(Hook*)> onAwake, onDisable, onDestroy;
  void Awake() override {
    if (onAwake) onAwake(this);
  }
  void OnDisable() override {
    if (onDisable) onDisable(this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(this);
  }
};

struct Seq : Component {
  int step = 0;
  Coroutine kept;
  // Stops and starts itself again from its own body, as a "restart the skill" call would.
  int entries = 0;
  Coroutine Restarting() {
    ++entries;
    co_await NextFrame{};
    step = 1;
    StopCoroutine(kept);
    StartCoroutine(kept);
    step = 2;
    co_await NextFrame{};
    step = 3;
  }
  Coroutine Ticker() {
    for (;;) {
      ++step;
      co_await NextFrame{};
    }
  }
  Coroutine Later() {
    co_await WaitForSeconds{0.5f};
    step = 5;  // touches its own component: it must not run once that is gone
  }
  Coroutine AwaitOther(Seq* other) {
    co_await other->Later();  // runs on this component, in the other one's body
    step = 6;
  }
  Coroutine Failing() {
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("predicate broke"); }};
    step = -1;
  }
};

// A pooled object that its pool hands out again the moment it is switched off.
struct Reused : Component {
  Coroutine fade;
  int enables = 0;
  bool reuse = true;
  Coroutine Fade() {
    for (;;) co_await NextFrame{};
  }
  void OnEnable() override {
    ++enables;
    fade = StartCoroutine(Fade());
  }
  void OnDisable() override {
    if (reuse) gameObject()->SetActive(true);
  }
};

struct Thrower : Component {
  bool enabledCalled = false;
  void Awake() override { throw std::runtime_error("awake broke"); }
  void OnEnable() override { enabledCalled = true; }
};

struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

TEST(EdgesTest, SequenceThatRestartsItselfFromItsOwnBody) {
  Runtime rt;
  auto* s = GameObject::Create("S")->AddComponent<Seq>();
  s->kept = s->Restarting();
  s->StartCoroutine(s->kept);
  rt.Step();
  EXPECT_EQ(s->step, 2);
  EXPECT_EQ(s->entries, 1) << "the body is not entered a second time";
  EXPECT_TRUE(s->kept.IsRunning()) << "started again, so it still runs";
  rt.Step();
  EXPECT_EQ(s->step, 3);
  EXPECT_TRUE(s->kept.IsDone());
}

TEST(EdgesTest, InstantiateUnderTheOriginalOrOneOfItsChildren) {
  Runtime rt;
  auto* root = GameObject::Create("Root");
  auto* child = GameObject::Create("Child", root->transform());
  GameObject::Create("Leaf", child->transform());

  GameObject* underSelf = Instantiate(root, root->transform());
  ASSERT_NE(underSelf, nullptr);
  EXPECT_EQ(underSelf->transform()->parent(), root->transform());
  EXPECT_EQ(underSelf->transform()->childCount(), 1) << "the copy holds Child only, not itself";
  EXPECT_EQ(root->transform()->childCount(), 2);

  GameObject* underChild = Instantiate(root, child->transform());
  ASSERT_NE(underChild, nullptr);
  EXPECT_EQ(underChild->transform()->parent(), child->transform());
  // The copy is taken of the tree as it stood: Root with its two children (Child, the first copy).
  EXPECT_EQ(underChild->transform()->childCount(), 2);
  EXPECT_EQ(underChild->transform()->Find("Child")->childCount(), 1) << "Child's copy holds Leaf only";
  rt.Step();
}

TEST(EdgesTest, DestroyImmediateOfTheDyingHierarchyFromItsOwnCallbacks) {
  // Each case calls DestroyImmediate again from inside the destruction it is part of.
  struct Case {
    const char* name;
    bool fromDisable;  // else from OnDestroy
    bool targetParent; // else the child's own object
  };
  for (const Case& cs : {Case{"OnDestroy->parent", false, true}, Case{"OnDestroy->self", false, false},
                         Case{"OnDisable->parent", true, true}, Case{"OnDisable->self", true, false}}) {
    SCOPED_TRACE(cs.name);
    Runtime rt;
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    auto* hook = child->AddComponent<Hook>();
    Ref<GameObject> target(cs.targetParent ? parent : child);
    auto again = [target](Hook*) { DestroyImmediate(target.get()); };
    (cs.fromDisable ? hook->onDisable : hook->onDestroy) = again;
    DestroyImmediate(parent);
    EXPECT_EQ(rt.objectCount(), 0u);
    // Freed slots must be handed out once each: two new objects may not share one.
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    Ref<GameObject> ra(a), rb(b);
    EXPECT_EQ(rt.objectCount(), 2u);
    rt.Step();
    EXPECT_TRUE(ra && rb);
    EXPECT_EQ(rt.activeScene()->rootCount(), 2);
  }
}

TEST(EdgesTest, HierarchyChangedWhileItIsBeingDestroyed) {
  // A child moved out of the dying hierarchy, an object created under it or components added to
  // it, from its callbacks: nothing may be left pointing at freed objects.
  enum What { MoveOutOnDisable, MoveOutOnDestroy, CreateUnderOnDestroy, AddComponentsOnDisable };
  for (What what : {MoveOutOnDisable, MoveOutOnDestroy, CreateUnderOnDestroy, AddComponentsOnDisable}) {
    SCOPED_TRACE(what);
    Runtime rt;
    auto* parent = GameObject::Create("Island");
    auto* child = GameObject::Create("Animal", parent->transform());
    auto* hook = parent->AddComponent<Hook>();
    Ref<GameObject> made;
    auto moveOut = [child](Hook*) { child->transform()->SetParent(nullptr); };
    if (what == MoveOutOnDisable) hook->onDisable = moveOut;
    if (what == MoveOutOnDestroy) hook->onDestroy = moveOut;
    if (what == CreateUnderOnDestroy)
      hook->onDestroy = [&made](Hook* h) { made = GameObject::Create("Late", h->transform()); };
    std::vector<Ref<Hook>> added;
    if (what == AddComponentsOnDisable)
      hook->onDisable = [&added](Hook* h) {
        for (int i = 0; i < 16; ++i) added.emplace_back(h->gameObject()->AddComponent<Hook>());
      };
    Destroy(parent);
    rt.Step();
    rt.Step();  // the freed objects are gone now; every live object must still be sound
    for (GameObject* root : rt.activeScene()->GetRootGameObjects()) {
      EXPECT_TRUE(root->IsAlive()) << "a freed object is still a root of the scene";
      EXPECT_EQ(root->transform()->parent(), nullptr);
    }
    if (made) {
      EXPECT_TRUE(made->transform()->parent() == nullptr || made->transform()->parent()->IsAlive());
    }
    for (auto& ref : added) EXPECT_FALSE(ref) << "added to a dying object, so gone with it";
    EXPECT_EQ(rt.objectCount(), static_cast<size_t>(rt.activeScene()->rootCount()));
    SceneManager::ReloadActiveScene();
    rt.Step();
    EXPECT_EQ(rt.objectCount(), 0u);
  }
}

TEST(EdgesTest, ObjectSwitchedBackOnFromItsOwnOnDisableKeepsItsNewSequences) {
  Runtime rt;
  auto* go = GameObject::Create("Voice");
  auto* r = go->AddComponent<Reused>();
  go->AddComponent<Counter>();  // a later component of the same object
  go->SetActive(false);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(r->enables, 2);
  EXPECT_TRUE(r->fade.IsRunning()) << "the sequence its new OnEnable started";
  r->reuse = false;
  go->SetActive(false);
  EXPECT_FALSE(r->fade.IsRunning());
}

TEST(EdgesTest, ReloadAskedForWhileTheSceneUnloadsIsTheSameReload) {
  Runtime rt;
  int builds = 0;
  SceneManager::SetSceneBuilder([&] {
    ++builds;
    GameObject::Create("Flow")->AddComponent<Hook>()->onDestroy = [](Hook*) { SceneManager::ReloadActiveScene(); };
  });
  SceneManager::LoadFirstScene();
  ASSERT_EQ(builds, 1);
  SceneManager::ReloadActiveScene();
  SceneManager::ReloadActiveScene();  // asked twice in one frame
  rt.Step();
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(SceneManager::reloadPending());
  rt.StepFrames(3);
  EXPECT_EQ(builds, 2) << "a request from the unloading scene's OnDestroy must not reload again";
}

TEST(EdgesTest, ObjectMarkedToSurviveWhileTheSceneUnloadsSurvives) {
  Runtime rt;
  Ref<GameObject> voice;
  SceneManager::SetSceneBuilder([&] {
    // The first root's OnDestroy marks a later root to survive, as a sound started from it would.
    auto* first = GameObject::Create("Player");
    if (!voice) {
      voice = GameObject::Create("Voice");
      first->AddComponent<Hook>()->onDestroy = [&voice](Hook*) { DontDestroyOnLoad(voice.get()); };
    }
  });
  SceneManager::LoadFirstScene();
  SceneManager::ReloadActiveScene();
  rt.Step();
  ASSERT_TRUE(voice) << "marked to survive before its turn came";
  EXPECT_EQ(voice->scene(), rt.survivorScene());
}

TEST(EdgesTest, FailingAwakeInsideAddComponentIsLoggedLikeOtherCallbacks) {
  Runtime rt;
  LogCapture log;
  auto* go = GameObject::Create("A");
  Thrower* t = nullptr;
  EXPECT_NO_THROW(t = go->AddComponent<Thrower>());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->enabledCalled) << "the object goes on to OnEnable";
  EXPECT_EQ(log.Count(LogLevel::Error, "awake broke"), 1);
}

TEST(EdgesTest, FailingWaitUntilCheckEndsOnlyItsOwnSequence) {
  Runtime rt;
  LogCapture log;
  auto* s = GameObject::Create("S")->AddComponent<Seq>();
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  Coroutine failing = s->StartCoroutine(s->Failing());
  auto* other = GameObject::Create("O")->AddComponent<Seq>();
  other->StartCoroutine(other->Ticker());  // waits behind the failing one
  EXPECT_NO_THROW(rt.StepFrames(3));
  EXPECT_EQ(log.Count(LogLevel::Error, "predicate broke"), 1);
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_EQ(s->step, 0);
  EXPECT_EQ(other->step, 4) << "the other sequence kept its frame waits";
  EXPECT_EQ(c->updates, 3);
}

TEST(EdgesTest, SequenceOfADestroyedComponentNeverResumesWhoeverRunsIt) {
  Runtime rt;
  auto* a = GameObject::Create("A")->AddComponent<Seq>();
  auto* b = GameObject::Create("B")->AddComponent<Seq>();
  Ref<Seq> bRef(b);
  Coroutine waiting = a->StartCoroutine(a->AwaitOther(b));
  rt.Step();
  Destroy(b->gameObject());
  rt.StepFrames(2);  // b's memory is released by now
  ASSERT_FALSE(bRef);
  rt.StepFrames(40);  // past the half second b's sequence waited for
  EXPECT_EQ(a->step, 0) << "the waiting sequence stays where it was, as with a stopped one";
}
