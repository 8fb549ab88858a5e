// Scene reloads, survivors and the singleton rules.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Singleton.h"

using namespace platform;

namespace {
// Exercises scene loading together with three ways for a component to claim a static instance slot
// in its Awake. Controller keeps one object alive across reloads, Flow hands the slot to the
// newest object, and First leaves it with the earliest. A scene builder must be set before
// LoadFirstScene, and it runs again for each reload, which takes effect in a following step rather
// than at the request. The slots are references, so they empty when their object is destroyed.
struct Controller : Component {
  static Ref<Controller> Instance;
  int counter = 0;
  bool duplicate = false;
  void Awake() override {
    if (!KeepSurvivingInstance(Instance, this)) duplicate = true;
  }
  void Update() override { ++counter; }
};
Ref<Controller> Controller::Instance;

struct Flow : Component {
  static Ref<Flow> Instance;
  void Awake() override { TakeInstance(Instance, this); }
};
Ref<Flow> Flow::Instance;

struct First : Component {
  static Ref<First> Instance;
  bool kept = false;
  void Awake() override { kept = KeepFirstInstance(Instance, this); }
};
Ref<First> First::Instance;
}  // namespace

TEST(ScenesTest, TenReloadsLeaveOneSurvivorWithItsState) {
  Runtime rt;
  int builds = 0;
  SceneManager::SetSceneBuilder([&] {
    ++builds;
    GameObject::Create("LevelController")->AddComponent<Controller>();
    GameObject::Create("Manager")->AddComponent<Flow>();
    GameObject::Create("Island");
  });
  SceneManager::LoadFirstScene();
  Controller* first = Controller::Instance.get();
  ASSERT_NE(first, nullptr);
  Ref<Flow> firstFlow = Flow::Instance;
  for (int i = 0; i < 10; ++i) {
    rt.StepFrames(2);
    // Only requests the reload; the step after it carries it out, and the builder then makes a
    // second Controller that has to give way to the survivor.
    SceneManager::ReloadActiveScene();
    rt.Step();
  }
  rt.Step();
  // One first load plus ten reloads.
  EXPECT_EQ(builds, 11);
  EXPECT_EQ(SceneManager::loadCount(), 11);
  EXPECT_EQ(Controller::Instance.get(), first);
  // Each round steps 2 + 1 = 3 frames, so ten rounds give 30; a Controller replaced on reload
  // would have started again from 0.
  EXPECT_GE(first->counter, 30) << "the survivor kept counting across loads";
  // Counted over both scenes, so a duplicate left in the newly built scene would show up too.
  int controllers = 0;
  for (GameObject* go : rt.survivorScene()->GetRootGameObjects())
    if (go->GetComponent<Controller>()) ++controllers;
  for (GameObject* go : rt.activeScene()->GetRootGameObjects())
    if (go->GetComponent<Controller>()) ++controllers;
  EXPECT_EQ(controllers, 1);
  EXPECT_EQ(rt.activeScene()->rootCount(), 2) << "Manager and Island of the newest load";
  EXPECT_FALSE(firstFlow) << "per-level objects were destroyed with their scene";
  EXPECT_TRUE(Flow::Instance) << "the newest one took the slot";
}

TEST(ScenesTest, FirstOneKeepsTheSlot) {
  Runtime rt;
  auto* a = GameObject::Create("A")->AddComponent<First>();
  auto* b = GameObject::Create("B")->AddComponent<First>();
  EXPECT_TRUE(a->kept);
  EXPECT_FALSE(b->kept);
  EXPECT_EQ(First::Instance.get(), a);
  Destroy(a->gameObject());
  rt.Step();
  EXPECT_FALSE(First::Instance) << "the slot empties when its owner goes";
}

TEST(ScenesTest, BuilderObjectsAwakeAfterTheBuildWithTheirFieldsSet) {
  Runtime rt;
  struct Probe : Component {
    int value = 0;
    // Tells an Awake that never ran (-1) from one that ran before the builder set the field (0).
    int seen = -1;
    void Awake() override { seen = value; }
  };
  Ref<Probe> probe;
  SceneManager::SetSceneBuilder([&] {
    auto* p = GameObject::Create("P")->AddComponent<Probe>();
    p->value = 5;  // set "in the scene" before the scene goes live
    probe = p;
  });
  SceneManager::LoadFirstScene();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->seen, 5);
}
