// Multicast events: order, unsubscribe (also from inside an invocation) and the copy rules.
#include <gtest/gtest.h>

#include <memory>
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
