// A frame that repeats the last one allocates nothing. Every heap allocation of this program is
// counted (it has its own operator new).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Out of line, so the compiler pairs no inlined call with the wrong release.
__attribute__((noinline)) void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace platform;

namespace {
struct Ticker : Component {
  float value = 0.0f;
  void Update() override { value += 1.0f; }
  void FixedUpdate() override { value += 0.5f; }
};

template <class Fn>
long AllocationsOf(Fn fn) {
  const long before = g_allocations;
  fn();
  return g_allocations - before;
}
}  // namespace

TEST(FrameAllocations, RuntimeStepWithSystemsAllocatesNothingOnceWarm) {
  Runtime rt;
  AnimationSystem::Get();  // a registered system: every phase visits it
  for (int i = 0; i < 50; ++i) GameObject::Create("T")->AddComponent<Ticker>();
  rt.StepFrames(3);
  EXPECT_EQ(AllocationsOf([&] { rt.StepFrames(5, 1.0f / 30.0f); }), 0);
}
