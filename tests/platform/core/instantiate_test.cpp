// Templates and deep copies: inner references follow the copy, outer ones stay.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {
// Checks what Instantiate does to the state a component holds when its object is copied. Each test
// builds a source object, usually a template with children, fills component fields with references
// or event listeners, instantiates it, and compares copy with source. A reference to something
// inside the copied hierarchy must lead to its counterpart in the copy, while one to an outside
// object must stay as it is. Plain fields, tag, layer and local pose are carried over, and the
// source must come through unchanged.
struct Holder : Component {
  int hp = 10;
  Ref<GameObject> inner;        // points inside the copied hierarchy
  Ref<GameObject> outer;        // points outside it
  Ref<Holder> self;
  std::vector<Ref<Transform>> points;
  // Stays -1 until Awake runs, so it shows both whether Awake ran and which hp it saw.
  int awakeHpSeen = -1;
  void Awake() override { awakeHpSeen = hp; }
};
}  // namespace

TEST(InstantiateTest, CopyRepointsInnerReferencesAndKeepsOuterOnes) {
  Runtime rt;
  auto* world = GameObject::Create("World");
  GameObject* tpl = Templates::Create("Island");
  auto* body = GameObject::Create("Body", tpl->transform());
  auto* spawn = GameObject::Create("Spawn", body->transform());
  // The copy is later placed at (10, 0, 0), and Body keeps its default pose, so this offset puts
  // the copied Spawn at world x 10 + 1 = 11 and z 0 + 2 = 2.
  spawn->transform()->localPosition({1, 0, 2});
  auto* h = tpl->AddComponent<Holder>();
  h->hp = 42;
  h->inner = body;
  h->outer = world;
  h->self = h;
  // One inside and one outside target in the same vector, so each element has to be judged
  // separately.
  h->points = {spawn->transform(), world->transform()};
  tpl->tag = "EnemyIsland";
  tpl->layer = 3;
  EXPECT_EQ(h->awakeHpSeen, -1) << "templates are never live";
  EXPECT_FALSE(tpl->activeInHierarchy());

  // Found by name, which shows that Templates::Create registered the template under "Island".
  GameObject* copy = Instantiate(Templates::Find("Island"), Vector3(10, 0, 0), kQuaternionIdentity);
  ASSERT_NE(copy, nullptr);
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->hp, 42) << "a field set on the template is carried";
  EXPECT_EQ(ch->awakeHpSeen, 42) << "Awake sees the copied fields";
  EXPECT_EQ(ch->inner.get(), copy->transform()->Find("Body")->gameObject());
  EXPECT_EQ(ch->outer.get(), world);
  EXPECT_EQ(ch->self.get(), ch);
  EXPECT_EQ(ch->points[0].get(), copy->transform()->Find("Body/Spawn"));
  EXPECT_EQ(ch->points[1].get(), world->transform());
  // Repointing must write to the copy only; a template changed here would hand wrong references to
  // its next copy.
  EXPECT_EQ(h->inner.get(), body) << "the template keeps its own references";
  EXPECT_EQ(copy->tag, "EnemyIsland");
  EXPECT_EQ(copy->layer, 3);
  EXPECT_TRUE(copy->activeInHierarchy());
  Vector3 p = copy->transform()->Find("Body/Spawn")->position();
  EXPECT_FLOAT_EQ(p.x, 11.0f);
  EXPECT_FLOAT_EQ(p.z, 2.0f);
}

TEST(InstantiateTest, CopyUnderParentAndComponentOverload) {
  Runtime rt;
  auto* group = GameObject::Create("Group");
  group->transform()->position({0, 0, 5});
  GameObject* tpl = Templates::Create("Animal");
  auto* h = tpl->AddComponent<Holder>();
  h->hp = 7;
  // Given a component, Instantiate copies the whole object and returns the matching component of
  // the copy.
  Holder* copy = Instantiate(h, Vector3(1, 0, 0), kQuaternionIdentity, group->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->hp, 7);
  EXPECT_EQ(copy->transform()->parent(), group->transform());
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 1.0f);
  // The position passed in is a world position even with a parent: world z 0 under a group at z 5
  // gives local z 0 - 5 = -5.
  EXPECT_FLOAT_EQ(copy->transform()->localPosition().z, -5.0f);
  // Without a position the template's local pose is kept, so local z 0 under the group gives world
  // z 5.
  GameObject* kept = Instantiate(tpl, group->transform());
  EXPECT_FLOAT_EQ(kept->transform()->position().z, 5.0f) << "local pose kept under the parent";
}

TEST(InstantiateTest, CopyOfLiveObjectAndMissingTemplate) {
  Runtime rt;
  auto* live = GameObject::Create("Live");
  live->AddComponent<Holder>()->hp = 3;
  live->transform()->position({2, 0, 3});
  GameObject* copy = Instantiate(live);
  EXPECT_NE(copy, live);
  EXPECT_EQ(copy->GetComponent<Holder>()->hp, 3);
  EXPECT_FLOAT_EQ(copy->transform()->position().z, 3.0f);
  EXPECT_EQ(Templates::Find("Nope"), nullptr);
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

namespace {
// A hand-written copy that goes through temporaries and assignment.
struct Assigning : Component {
  Ref<GameObject> target;
  Assigning() = default;
  // Ends with the same target as a member-wise copy, but by way of a local Ref and an assignment
  // to a default-built member. Repointing must therefore reach the member that finally holds the
  // reference, not just a Ref made directly from the source's field.
  Assigning(const Assigning& o) : Component(o) {
    Ref<GameObject> tmp = o.target;
    target = tmp;
  }
};
}  // namespace

TEST(InstantiateTest, ReferencesCopiedByAssignmentAreRepointedToo) {
  Runtime rt;
  GameObject* tpl = Templates::Create("T");
  auto* child = GameObject::Create("Child", tpl->transform());
  tpl->AddComponent<Assigning>()->target = child;
  GameObject* copy = Instantiate(tpl);
  EXPECT_EQ(copy->GetComponent<Assigning>()->target.get(), copy->transform()->Find("Child")->gameObject());
}

namespace {
struct Tally : Component {
  int hits = 0;
  void Hit() { ++hits; }
};
struct Clicker : Component {
  Event<> onClick;
};
}  // namespace

TEST(InstantiateTest, CopiedEventsKeepBindingsRepointedAndDropFunctions) {
  Runtime rt;
  Tally* world = GameObject::Create("World")->AddComponent<Tally>();
  GameObject* tpl = Templates::Create("Button");
  Tally* inner = GameObject::Create("Sound", tpl->transform())->AddComponent<Tally>();
  auto* clicker = tpl->AddComponent<Clicker>();
  int functions = 0;
  // Plain functions, with or without an owner object, are not carried to a copy, so this counter
  // must still be 0 after the copies are invoked.
  clicker->onClick.Subscribe([&] { ++functions; });
  clicker->onClick.Subscribe(world, [&] { ++functions; });
  clicker->onClick.Bind(inner, &Tally::Hit);
  clicker->onClick.Bind(world, &Tally::Hit);

  GameObject* copy = Instantiate(tpl);
  Clicker* cc = copy->GetComponent<Clicker>();
  Tally* copiedInner = copy->transform()->GetChild(0)->gameObject()->GetComponent<Tally>();
  ASSERT_NE(cc, nullptr);
  ASSERT_NE(copiedInner, nullptr);
  // Four listeners on the template, two of them functions, leave the two Bind entries.
  EXPECT_EQ(cc->onClick.listenerCount(), 2);
  cc->onClick.Invoke();
  EXPECT_EQ(copiedInner->hits, 1) << "the binding inside the template follows the copy";
  EXPECT_EQ(inner->hits, 0);
  EXPECT_EQ(world->hits, 1) << "the binding outside the template stays";
  EXPECT_EQ(functions, 0);

  // A copy of the copy follows it again; the template keeps all four listeners.
  GameObject* second = Instantiate(copy);
  second->GetComponent<Clicker>()->onClick.Invoke();
  // The first Invoke left copiedInner at 1 hit, and that count is copied as an ordinary field; the
  // second copy's own Invoke adds one more, giving 2.
  EXPECT_EQ(second->transform()->GetChild(0)->gameObject()->GetComponent<Tally>()->hits, 2);  // 1 copied
  EXPECT_EQ(copiedInner->hits, 1);
  // Both copies still bind the same outside Tally, so their two Invokes add up there.
  EXPECT_EQ(world->hits, 2);
  EXPECT_EQ(clicker->onClick.listenerCount(), 4);
}
