#include "platform/core/Coroutine.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace platform {

namespace detail {
CoroutineState::~CoroutineState() {
  if (handle) handle.destroy();
}

void BeginWait(std::coroutine_handle<> h, WaitKind kind, double seconds, std::function<bool()> predicate) {
  auto typed = std::coroutine_handle<Coroutine::promise_type>::from_address(h.address());
  auto state = typed.promise().state.lock();
  if (!state) return;
  state->wait = kind;
  state->frameBegun = Time::frameCount();
  state->predicate = std::move(predicate);
  if (kind == WaitKind::GameTime) state->until = Time::time() + seconds;
  if (kind == WaitKind::RealTime) state->until = Time::unscaledTime() + seconds;
}
}  // namespace detail

Coroutine Coroutine::promise_type::get_return_object() {
  auto s = std::make_shared<detail::CoroutineState>();
  s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  state = s;
  return Coroutine(std::move(s));
}

void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("a timed sequence failed with an unknown error");
  }
}

bool Coroutine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parentHandle) {
  auto parent = parentHandle.promise().state.lock();
  if (!parent) return false;
  if (!child->scheduled && !child->done && parent->owner) {
    // Awaiting a sequence that is not running starts it on the same owner.
    parent->owner->StartCoroutine(Coroutine(child));
  }
  if (child->done) return false;
  parent->wait = detail::WaitKind::Child;
  parent->child = child;
  parent->frameBegun = Time::frameCount();
  child->parent = parent;
  return true;
}

// ---- scheduler ----

void CoroutineScheduler::Start(const std::shared_ptr<detail::CoroutineState>& state, Component* owner) {
  if (!state || state->done || state->scheduled) return;
  state->owner = owner;
  state->scheduled = true;
  state->child.reset();
  state->generation++;
  running_.push_back({state, state->generation});
  Resume(state);
}

void CoroutineScheduler::Unschedule(const std::shared_ptr<detail::CoroutineState>& state) {
  if (!state->scheduled) return;
  state->scheduled = false;
  state->wait = detail::WaitKind::None;
  state->predicate = nullptr;
  state->child.reset();
  Component* owner = state->owner;
  state->owner = nullptr;
  if (owner) {
    auto& list = owner->coroutines_;
    list.erase(std::remove(list.begin(), list.end(), state), list.end());
  }
  // Its entry in running_ goes stale and is dropped at the next compaction.
  ++stoppedSlots_;
  if (passDepth_ == 0 && stoppedSlots_ > 64 && stoppedSlots_ * 2 > running_.size()) Compact();
}

void CoroutineScheduler::Stop(const std::shared_ptr<detail::CoroutineState>& state) {
  if (state) Unschedule(state);
}

void CoroutineScheduler::StopAll(Component* owner) {
  auto list = owner->coroutines_;  // copy: Unschedule edits the owner's list
  for (auto& s : list) Unschedule(s);
}

void CoroutineScheduler::Resume(const std::shared_ptr<detail::CoroutineState>& state) {
  auto keep = state;
  state->wait = detail::WaitKind::None;
  state->predicate = nullptr;
  state->handle.resume();
  if (state->handle.done()) Finish(state);
}

void CoroutineScheduler::Finish(const std::shared_ptr<detail::CoroutineState>& state) {
  state->done = true;
  auto parent = state->parent.lock();
  Unschedule(state);
  if (parent && parent->scheduled && parent->wait == detail::WaitKind::Child && parent->child == state) {
    parent->child.reset();
    Resume(parent);
  }
}

void CoroutineScheduler::RunPass(bool endOfFrame) {
  ++passDepth_;
  const int64_t frame = Time::frameCount();
  // Sequences started during this pass wait for the next one.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!running_[i].valid()) continue;
    std::shared_ptr<detail::CoroutineState> s = running_[i].state;
    bool ready = false;
    switch (s->wait) {
      case detail::WaitKind::EndOfFrame: ready = endOfFrame; break;
      case detail::WaitKind::NextFrame: ready = !endOfFrame && frame > s->frameBegun; break;
      case detail::WaitKind::GameTime:
        ready = !endOfFrame && frame > s->frameBegun && Time::time() >= s->until;
        break;
      case detail::WaitKind::RealTime:
        ready = !endOfFrame && frame > s->frameBegun && Time::unscaledTime() >= s->until;
        break;
      case detail::WaitKind::Until:
        ready = !endOfFrame && frame > s->frameBegun && (!s->predicate || s->predicate());
        break;
      case detail::WaitKind::None:
      case detail::WaitKind::Child: break;
    }
    if (ready && s->scheduled && s->generation == running_[i].generation) Resume(s);
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

void CoroutineScheduler::ResumeFrame() { RunPass(false); }
void CoroutineScheduler::ResumeEndOfFrame() { RunPass(true); }

void CoroutineScheduler::Compact() {
  if (stoppedSlots_ == 0) return;
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Entry& e) { return !e.valid(); }),
                 running_.end());
  stoppedSlots_ = 0;
}

size_t CoroutineScheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](const Entry& e) { return e.valid(); }));
}

void CoroutineScheduler::Clear() {
  auto all = running_;
  for (auto& e : all)
    if (e.valid()) Unschedule(e.state);
  running_.clear();
  stoppedSlots_ = 0;
}

}  // namespace platform
