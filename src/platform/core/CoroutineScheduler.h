#pragma once
// Runs the timed sequences of all components. Internal to the runtime.
//
// A suspended sequence sits in exactly one queue for the wait it is in: the frame list (next
// frame, wait-until), one of two timer heaps (game time, real time) or the end-of-frame list.
// An entry remembers the wait serial it was made for; a sequence that was stopped, restarted or
// resumed since then has a newer serial, and its old entry is skipped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"

namespace platform {

class CoroutineScheduler {
 public:
  // Schedules `state` on `owner` and runs it up to its first wait.
  void Start(const std::shared_ptr<detail::CoroutineState>& state, Component* owner);
  void Stop(const std::shared_ptr<detail::CoroutineState>& state);
  void StopAll(Component* owner);
  // Resumes every sequence whose wait is over (all kinds but end-of-frame).
  void ResumeFrame();
  void ResumeEndOfFrame();
  size_t runningCount() const { return running_; }
  void Clear();

 private:
  struct Entry {
    std::shared_ptr<detail::CoroutineState> state;
    uint64_t serial;
    bool valid() const { return state->scheduled && state->waitSerial == serial; }
  };
  struct Timer {
    double until;
    uint64_t order;
    Entry entry;
  };
  struct Later {
    bool operator()(const Timer& a, const Timer& b) const {
      return a.until != b.until ? a.until > b.until : a.order > b.order;
    }
  };

  void Resume(const std::shared_ptr<detail::CoroutineState>& state);
  void Enqueue(const std::shared_ptr<detail::CoroutineState>& state);
  void Finish(const std::shared_ptr<detail::CoroutineState>& state);
  void Unschedule(const std::shared_ptr<detail::CoroutineState>& state);
  void RunTimers(std::vector<Timer>& heap, double now);

  std::vector<Entry> frameWaits_, endOfFrameWaits_;
  std::vector<Timer> gameTimers_, realTimers_;
  uint64_t timerOrder_ = 0;
  size_t running_ = 0;
};

}  // namespace platform
