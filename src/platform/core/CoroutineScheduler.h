#pragma once
// Runs the timed sequences of all components. Internal to the runtime.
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
  size_t runningCount() const;
  void Clear();

 private:
  void Resume(const std::shared_ptr<detail::CoroutineState>& state);
  void Finish(const std::shared_ptr<detail::CoroutineState>& state);
  void Unschedule(const std::shared_ptr<detail::CoroutineState>& state);
  void Compact();
  void RunPass(bool endOfFrame);

  struct Entry {
    std::shared_ptr<detail::CoroutineState> state;
    uint64_t generation;
    bool valid() const { return state->scheduled && state->generation == generation; }
  };
  std::vector<Entry> running_;
  size_t stoppedSlots_ = 0;
  int passDepth_ = 0;
};

}  // namespace platform
