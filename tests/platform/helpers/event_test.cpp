// Multicast events: order, unsubscribe (also from inside an invocation), listeners tied to an
// owner, scene bindings and the copy rules.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace platform;

TEST(EventTest, CallsListenersInOrderUntilUnsubscribed) {
  Event<int, const std::string&> ev;
  std::vector<std::string> calls;
  const int a = ev.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
  const int b = ev += [&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); };
  EXPECT_NE(a, b);
  EXPECT_EQ(ev.listenerCount(), 2);
  ev.Invoke(1, ":");
  ev.Unsubscribe(a);
  ev.Unsubscribe(a);     // twice: ignored
  ev.Unsubscribe(9999);  // unknown: ignored
  ev.Invoke(2, ":");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
  ev.Clear();
  EXPECT_EQ(ev.listenerCount(), 0);
  ev.Invoke(3, ":");
  EXPECT_EQ(calls.size(), 3u);
}

TEST(EventTest, ChangesDuringInvokeTakeEffectSafely) {
  Event<> ev;
  std::vector<std::string> calls;
  int b = 0, late = 0;
  int self = 0;
  self = ev.Subscribe([&] {
    calls.push_back("self");
    ev.Unsubscribe(self);  // removes itself: runs this time only
  });
  ev.Subscribe([&] {
    calls.push_back("a");
    ev.Unsubscribe(b);  // b comes later in this invocation and must not run
    if (late == 0) late = ev.Subscribe([&] { calls.push_back("late"); });
  });
  b = ev.Subscribe([&] { calls.push_back("b"); });
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "a"}));
  EXPECT_EQ(ev.listenerCount(), 2);
  calls.clear();
  ev.Invoke();  // the listener added during the first invocation now runs
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));

  // Clearing from inside stops the rest of the invocation.
  Event<> cleared;
  int after = 0;
  cleared.Subscribe([&] { cleared.Clear(); });
  cleared.Subscribe([&] { ++after; });
  cleared.Invoke();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(cleared.listenerCount(), 0);

  // A listener may destroy the event it is called from (its owner went away).
  auto owned = std::make_unique<Event<>>();
  int ran = 0;
  owned->Subscribe([&] { owned.reset(); ++ran; });
  owned->Subscribe([&] { ++ran; });
  owned->Invoke();
  EXPECT_EQ(owned, nullptr);
  EXPECT_GE(ran, 1);
}

namespace {
struct Notifier : Component {
  Event<int> onHit;
};
}  // namespace

TEST(EventTest, CopiesKeepListenersButInstantiatedCopiesStartEmpty) {
  Event<int> original;
  int sum = 0;
  const int id = original.Subscribe([&](int n) { sum += n; });
  Event<int> copy = original;
  copy.Invoke(5);
  EXPECT_EQ(sum, 5);
  copy.Unsubscribe(id);  // same ids on the copy; the original keeps its listener
  EXPECT_EQ(copy.listenerCount(), 0);
  original.Invoke(1);
  EXPECT_EQ(sum, 6);

  Runtime rt;
  GameObject* go = GameObject::Create("Notifier");
  Notifier* n = go->AddComponent<Notifier>();
  n->onHit.Subscribe([&](int v) { sum += v; });
  GameObject* clone = Instantiate(go);
  Notifier* cn = clone->GetComponent<Notifier>();
  ASSERT_NE(cn, nullptr);
  EXPECT_EQ(cn->onHit.listenerCount(), 0);
  cn->onHit.Invoke(100);
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(n->onHit.listenerCount(), 1);
}

namespace {
struct Counter : Component {
  int hits = 0;
  int sum = 0;
  void Hit() { ++hits; }
  void Add(int n) { sum += n; }
};
}  // namespace

TEST(EventTest, OwnedListenersAndBindingsStopWithTheirObject) {
  Runtime rt;
  Event<int> ev;
  std::vector<std::string> calls;
  GameObject* owner = GameObject::Create("Owner");
  Counter* target = GameObject::Create("Target")->AddComponent<Counter>();
  ev.Subscribe([&](int) { calls.push_back("plain"); });
  ev.Subscribe(owner, [&](int) { calls.push_back("owned"); });
  EXPECT_GT(ev.Bind(Ref<Counter>(target), &Counter::Add), 0);
  ev.Subscribe([&](int) { calls.push_back("last"); });
  EXPECT_EQ(ev.Subscribe(nullptr, [&](int) { calls.push_back("no owner"); }), 0);
  EXPECT_EQ(ev.Bind(Ref<Counter>(), &Counter::Add), 0);
  EXPECT_EQ(ev.listenerCount(), 4);
  ev.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"plain", "owned", "last"}));
  EXPECT_EQ(target->sum, 3);
  Event<int> copy = ev;  // a plain copy keeps owned listeners and bindings too
  copy.Invoke(1);
  EXPECT_EQ(calls.size(), 6u);
  EXPECT_EQ(target->sum, 4);

  DestroyImmediate(owner);
  DestroyImmediate(target->gameObject());
  EXPECT_EQ(ev.listenerCount(), 2);
  calls.clear();
  ev.Invoke(4);  // neither the owned listener nor the binding runs, and both are dropped
  EXPECT_EQ(calls, (std::vector<std::string>{"plain", "last"}));
  EXPECT_EQ(ev.listenerCount(), 2);
  EXPECT_EQ(copy.listenerCount(), 2);

  // An owner destroyed by an earlier listener of the same invocation: the later one is skipped.
  Event<> chain;
  GameObject* panel = GameObject::Create("Panel");
  int ranOwned = 0;
  chain.Subscribe([&] { DestroyImmediate(panel); });
  chain.Subscribe(panel, [&] { ++ranOwned; });
  Counter* self = GameObject::Create("Self")->AddComponent<Counter>();
  chain.Bind(self, &Counter::Hit);
  chain.Invoke();
  chain.Invoke();
  EXPECT_EQ(ranOwned, 0);
  EXPECT_EQ(self->hits, 2);
  EXPECT_EQ(chain.listenerCount(), 2);
}

TEST(EventTest, EventReplacedOrRemovedFromDuringInvokeFinishesSafely) {
  // Reassigned from inside: the running invocation finishes on the old listeners, the new
  // ones are left as assigned.
  Event<> ev;
  Event<> replacement;
  std::vector<std::string> calls;
  replacement.Subscribe([&] { calls.push_back("new"); });
  ev.Subscribe([&] { calls.push_back("a"); ev = replacement; });
  ev.Subscribe([&] { calls.push_back("b"); });
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));

  // Added and removed in the same invocation, and a nested invocation: the late one never
  // runs, the nested call runs the others once more.
  Event<> nested;
  int outer = 0, inner = 0, late = 0, depth = 0;
  nested.Subscribe([&] {
    ++outer;
    if (depth++ == 0) {
      const int id = nested.Subscribe([&] { ++late; });
      nested.Invoke();
      nested.Unsubscribe(id);
    }
  });
  nested.Subscribe([&] { ++inner; });
  nested.Invoke();
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(nested.listenerCount(), 2);
}

// A listener that throws ends the invocation all the same: a removal it made settles, and the
// next invocation calls what is subscribed.
TEST(EventTest, ListenerThatThrowsLeavesTheEventWorking) {
  platform::Event<> event;
  int calls = 0;
  int second = 0;
  second = event.Subscribe([&] { ++calls; });
  event.Subscribe([&] {
    event.Unsubscribe(second);
    throw std::runtime_error("listener failed");
  });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.listenerCount(), 1);
  event.Clear();
  int after = 0;
  event.Subscribe([&] { ++after; });
  event.Invoke();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(event.listenerCount(), 1);
}
