// The per-frame lists and lookups: removals while a list is walked, switching off and on in
// one frame, hierarchy order after many removals, delayed destroys, and lookups by base class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {
std::vector<std::string> g_updates;

struct Ticker : Component {
  std::string id;
  void Update() override { g_updates.push_back(id); }
};

// From its Update, destroys or switches off other tickers (and maybe itself) at once.
struct Culler : Ticker {
  std::vector<Ref<Component>> destroy;
  std::vector<Ref<Component>> disable;
  std::vector<Ref<Component>> reenable;
  void Update() override {
    Ticker::Update();
    for (auto& r : destroy)
      if (r) DestroyImmediate(r.get());
    for (auto& r : disable)
      if (r) r->enabled(false);
    for (auto& r : reenable)
      if (r) r->enabled(true);
    destroy.clear();
    disable.clear();
    reenable.clear();
  }
};

template <class T = Ticker>
T* MakeTicker(const std::string& id) {
  auto* t = GameObject::Create(id)->AddComponent<T>();
  t->id = id;
  return t;
}

std::vector<std::string> Names(const std::vector<Transform*>& list) {
  std::vector<std::string> out;
  for (Transform* t : list) out.push_back(t->gameObject()->name);
  return out;
}

std::vector<std::string> Names(const std::vector<GameObject*>& list) {
  std::vector<std::string> out;
  for (GameObject* g : list) out.push_back(g->name);
  return out;
}

class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_updates.clear(); }
  Runtime rt;
};
}  // namespace

TEST_F(ListsTest, DestroyingWhileTheUpdateListIsWalkedKeepsTheRestInOrder) {
  Ticker* a = MakeTicker("a");
  auto* culler = MakeTicker<Culler>("c");
  Ticker* b = MakeTicker("b");
  Ticker* d = MakeTicker("d");
  Ticker* e = MakeTicker("e");
  rt.Step();
  g_updates.clear();
  // Earlier in the list (already called), later (not yet called) and the culler itself.
  culler->destroy = {Ref<Component>(a), Ref<Component>(d), Ref<Component>(culler)};
  rt.Step();
  EXPECT_EQ(g_updates, (std::vector<std::string>{"a", "c", "b", "e"}));
  g_updates.clear();
  rt.Step();
  EXPECT_EQ(g_updates, (std::vector<std::string>{"b", "e"}));
  (void)b;
  (void)e;
}

TEST_F(ListsTest, SwitchedOffAndOnInOneFrameIsCalledOncePerFrame) {
  auto* culler = MakeTicker<Culler>("c");
  Ticker* a = MakeTicker("a");
  Ticker* b = MakeTicker("b");
  rt.Step();
  g_updates.clear();
  // Off and back on before its turn: it still runs this frame (once), then goes last.
  culler->disable = {Ref<Component>(a)};
  culler->reenable = {Ref<Component>(a)};
  rt.Step();
  EXPECT_EQ(g_updates, (std::vector<std::string>{"c", "b", "a"}));
  g_updates.clear();
  rt.Step();
  EXPECT_EQ(g_updates, (std::vector<std::string>{"c", "b", "a"}));
  g_updates.clear();
  // Off for a whole frame, then on: back, once.
  b->enabled(false);
  rt.Step();
  b->enabled(true);
  b->enabled(false);
  b->enabled(true);
  g_updates.clear();
  rt.Step();
  EXPECT_EQ(g_updates, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(ListsTest, HierarchyOrderSurvivesManyRemovalsInOneFrame) {
  auto* parent = GameObject::Create("P");
  std::vector<GameObject*> kids, roots;
  for (int i = 0; i < 8; ++i) kids.push_back(GameObject::Create("k" + std::to_string(i), parent->transform()));
  for (int i = 0; i < 6; ++i) roots.push_back(GameObject::Create("r" + std::to_string(i)));
  for (int i : {0, 3, 4, 7}) Destroy(kids[static_cast<size_t>(i)]);
  for (int i : {1, 2, 5}) Destroy(roots[static_cast<size_t>(i)]);
  rt.Step();
  EXPECT_EQ(Names(parent->transform()->children()), (std::vector<std::string>{"k1", "k2", "k5", "k6"}));
  EXPECT_EQ(parent->transform()->childCount(), 4);
  EXPECT_EQ(kids[5]->transform()->GetSiblingIndex(), 2);
  EXPECT_EQ(Names(rt.activeScene()->GetRootGameObjects()), (std::vector<std::string>{"P", "r0", "r3", "r4"}));
  EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 3);

  // Removals and sibling moves mixed without a read in between.
  DestroyImmediate(kids[1]);
  kids[6]->transform()->SetAsFirstSibling();
  DestroyImmediate(kids[2]);
  GameObject::Create("k8", parent->transform());
  EXPECT_EQ(Names(parent->transform()->children()), (std::vector<std::string>{"k6", "k5", "k8"}));
  EXPECT_EQ(parent->transform()->GetChild(1), kids[5]->transform());
  kids[5]->transform()->SetParent(nullptr);
  EXPECT_EQ(Names(rt.activeScene()->GetRootGameObjects()), (std::vector<std::string>{"P", "r0", "r3", "r4", "k5"}));
  EXPECT_EQ(Names(parent->transform()->children()), (std::vector<std::string>{"k6", "k8"}));
}

TEST_F(ListsTest, DelayedDestroysGoWhenDueWhateverOrderTheyWereAskedIn) {
  auto* late = GameObject::Create("late");
  auto* early = GameObject::Create("early");
  auto* gone = GameObject::Create("gone");
  Ref<GameObject> lateRef(late), earlyRef(early);
  Destroy(late, 0.5f);
  Destroy(early, 0.1f);
  Destroy(gone, 0.2f);
  DestroyImmediate(gone);  // its delayed entry finds nothing when due
  rt.StepFrames(9, 0.02f);  // 0.18 s
  EXPECT_FALSE(earlyRef);
  EXPECT_TRUE(lateRef);
  rt.StepFrames(15, 0.02f);  // 0.48 s
  EXPECT_TRUE(lateRef);
  rt.StepFrames(2, 0.02f);
  EXPECT_FALSE(lateRef);
}

TEST_F(ListsTest, LookupsByBaseClassFindDerivedComponents) {
  auto* go = GameObject::Create("A");
  auto* box = go->AddComponent<BoxCollider>();
  auto* mesh = go->AddComponent<MeshRenderer>();
  auto* sphere = go->AddComponent<SphereCollider>();
  struct Cases {
    Component* found;
    Component* want;
  };
  // Asked twice each: the second answer comes from what was learnt the first time.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Cases& c : {Cases{go->GetComponent<Collider>(), box}, Cases{go->GetComponent<Renderer>(), mesh},
                           Cases{go->GetComponent<Component>(), go->transform()},
                           Cases{go->GetComponent<SphereCollider>(), sphere},
                           Cases{go->GetComponent<SpriteRenderer>(), nullptr}})
      EXPECT_EQ(c.found, c.want) << "pass " << pass;
    EXPECT_EQ(go->GetComponents<Collider>(), (std::vector<Collider*>{box, sphere}));
  }
  // The remembered answer follows destruction and new components.
  EXPECT_EQ(go->GetComponent<Collider>(), box);
  DestroyImmediate(box);
  EXPECT_EQ(go->GetComponent<Collider>(), sphere);
  EXPECT_EQ(go->GetComponent<SpriteRenderer>(), nullptr);
  auto* sprite = go->AddComponent<SpriteRenderer>();
  EXPECT_EQ(go->GetComponent<SpriteRenderer>(), sprite);
  EXPECT_EQ(go->GetComponent<Renderer>(), mesh);
  DestroyImmediate(mesh);
  EXPECT_EQ(go->GetComponent<Renderer>(), sprite);
  // Copies keep their class: lookups on the copy find the copy's components.
  GameObject* copy = Instantiate(go);
  EXPECT_EQ(copy->GetComponent<Collider>()->gameObject(), copy);
  EXPECT_EQ(copy->GetComponent<Renderer>()->ClassName(), "SpriteRenderer");
}
