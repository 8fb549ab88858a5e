// Timed sequences: waits, time scale, stop and restart, ownership.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {
// Drives coroutines that belong to a component and reads their progress from one counter, step,
// which the bodies in Seq change between waits. Starting a body runs it at once up to its first
// wait; after that, frames stepped on the fixture's Runtime carry it on. The tests stop, restart,
// deactivate or destroy the owner in between, then compare step and the scheduler's running count.
// The expected values rest on a default frame of a sixtieth of a second.
struct Seq : Component {
  int step = 0;
  bool flag = false;
  Coroutine kept;

  Coroutine GameWait() {
    step = 1;
    co_await WaitForSeconds{1.0f};
    step = 2;
  }
  Coroutine RealWait() {
    step = 1;
    co_await WaitForSecondsRealtime{1.0f};
    step = 2;
  }
  Coroutine Counter() {
    for (;;) {
      ++step;
      co_await NextFrame{};
    }
  }
  Coroutine Until() {
    co_await WaitUntil{[this] { return flag; }};
    step = 99;
  }
  Coroutine Child() {
    co_await WaitForSeconds{0.1f};
    step += 10;
  }
  Coroutine Parent() {
    co_await StartCoroutine(Child());
    step += 1;
    co_await Child();
    step += 1;
  }
  Coroutine Once() {
    ++step;
    co_return;
  }
};

class SequencesTest : public ::testing::Test {
 protected:
  Runtime rt;
  // Must stay below rt: members are built in order, and the object needs a live Runtime.
  Seq* s = GameObject::Create("S")->AddComponent<Seq>();
};
}  // namespace

TEST_F(SequencesTest, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeRuns) {
  auto* other = GameObject::Create("O")->AddComponent<Seq>();
  s->StartCoroutine(s->GameWait());
  other->StartCoroutine(other->RealWait());
  EXPECT_EQ(s->step, 1) << "runs at once up to the first wait";
  Time::timeScale(0.0f);
  rt.StepFrames(120);
  EXPECT_EQ(s->step, 1);
  EXPECT_EQ(other->step, 2);
  Time::timeScale(1.0f);
  // 59 frames make 0.983 s of game time, just short of the wait; two more make 1.017 s, past it
  // even with rounding.
  rt.StepFrames(59);
  EXPECT_EQ(s->step, 1);
  rt.StepFrames(2);
  EXPECT_EQ(s->step, 2);
}

TEST_F(SequencesTest, NextFrameResumesOncePerFrame) {
  s->StartCoroutine(s->Counter());
  EXPECT_EQ(s->step, 1);
  rt.StepFrames(5);
  EXPECT_EQ(s->step, 6);
}

TEST_F(SequencesTest, KeptSequenceStopsAndContinuesWhereItStopped) {
  s->kept = s->Counter();
  s->StartCoroutine(s->kept);
  rt.StepFrames(2);
  EXPECT_EQ(s->step, 3);
  s->StopCoroutine(s->kept);
  EXPECT_FALSE(s->kept.IsRunning());
  rt.StepFrames(5);
  EXPECT_EQ(s->step, 3) << "stopped: no progress";
  s->StartCoroutine(s->kept);
  EXPECT_EQ(s->step, 4) << "continues from its place, not from the beginning";
  rt.Step();
  EXPECT_EQ(s->step, 5);
}

TEST_F(SequencesTest, EndedSequenceStaysEnded) {
  Coroutine once = s->StartCoroutine(s->Once());
  EXPECT_EQ(s->step, 1);
  EXPECT_TRUE(once.IsDone());
  // Starting a finished handle again must not run the body from the top, so step stays 1.
  s->StartCoroutine(once);
  rt.Step();
  EXPECT_EQ(s->step, 1);
}

TEST_F(SequencesTest, DeactivationAndDestructionStopSequences) {
  s->StartCoroutine(s->Counter());
  rt.Step();
  EXPECT_EQ(s->step, 2);
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  rt.StepFrames(3);
  EXPECT_EQ(s->step, 2) << "deactivating the object stopped it";
  s->StartCoroutine(s->Counter());
  // Read after the start, which has already raised step from 2 to 3; the next frame makes it 4.
  int before = s->step;
  s->enabled(false);
  rt.Step();
  EXPECT_EQ(s->step, before + 1) << "disabling the component alone does not stop it";
  Ref<Seq> ref(s);
  Destroy(s->gameObject());
  rt.StepFrames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(rt.scheduler().runningCount(), 0u);
}

TEST_F(SequencesTest, StopAllAndStartOnInactiveObject) {
  s->StartCoroutine(s->Counter());
  s->StartCoroutine(s->GameWait());
  EXPECT_EQ(rt.scheduler().runningCount(), 2u);
  s->StopAllCoroutines();
  EXPECT_EQ(rt.scheduler().runningCount(), 0u);
  s->gameObject()->SetActive(false);
  Coroutine c = s->StartCoroutine(s->Counter());
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(SequencesTest, WaitUntilAndNestedSequences) {
  s->StartCoroutine(s->Until());
  rt.StepFrames(3);
  EXPECT_NE(s->step, 99);
  s->flag = true;
  rt.Step();
  EXPECT_EQ(s->step, 99);

  s->step = 0;
  s->StartCoroutine(s->Parent());
  // Each child needs 0.1 s, about six frames. The first adds 10 and the parent 1, giving 11; the
  // second, awaited directly without StartCoroutine, brings 22.
  rt.StepFrames(7);  // 0.117 s: first child done
  EXPECT_EQ(s->step, 11);
  rt.StepFrames(7);
  EXPECT_EQ(s->step, 22);
}
