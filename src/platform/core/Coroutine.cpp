/*
 * Drives coroutines from one wait to the next. An awaitable inside a body only notes in the shared
 * state what it waits for; once the body has handed control back, Resume files that state in the
 * matching queue, and ResumeFrame or ResumeEndOfFrame later takes it out and resumes it. When a
 * body ends, Finish marks it done and passes control to the sequence that awaited it. Stopping a
 * sequence leaves its queue entry in place, to be dropped when its turn comes.
 */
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

// Only records the wait; Resume queues it after the body has suspended. The handle must belong to
// a Coroutine, because its address is turned back into that promise type.
void BeginWait(std::coroutine_handle<> h, WaitKind kind, double seconds, std::function<bool()> predicate) {
  auto typed = std::coroutine_handle<Coroutine::promise_type>::from_address(h.address());
  auto state = typed.promise().state.lock();
  if (!state) return;
  state->wait = kind;
  state->frameBegun = Time::frameCount();
  state->predicate = std::move(predicate);
  // A wait of 0.5 begun at time 2.0 gets until = 2.5 and ends in the first ResumeFrame that sees a
  // time of 2.5 or more.
  if (kind == WaitKind::GameTime) state->until = Time::time() + seconds;
  if (kind == WaitKind::RealTime) state->until = Time::unscaledTime() + seconds;
}
}  // namespace detail

Coroutine Coroutine::promise_type::get_return_object() {
  auto s = std::make_shared<detail::CoroutineState>();
  s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  s->body = body;
  // The promise keeps a weak reference because the state owns the frame the promise lives in; a
  // shared one would form a cycle and neither would be freed.
  state = s;
  return Coroutine(std::move(s));
}

// Swallowing the exception lets the coroutine reach its final suspend point, so Resume sees it as
// done and a waiting parent continues as after a normal end.
void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("a timed sequence failed with an unknown error");
  }
}

// Returning false lets the parent run on without suspending. That is needed when the child ends
// during the start below: its parent link is not set yet, so Finish could not resume anyone.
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
  ++running_;
  // Started again from inside its own body (stopped, then given again): it is executing
  // already, so it just stays scheduled and is queued at the wait it reaches next.
  if (state->resuming) return;
  Resume(state);
}

// Does nothing for a sequence that is not scheduled, which keeps running_ right when one is
// stopped twice. The coroutine frame survives, so a later Start can continue it.
void CoroutineScheduler::Unschedule(const std::shared_ptr<detail::CoroutineState>& state) {
  if (!state->scheduled) return;
  state->scheduled = false;
  state->wait = detail::WaitKind::None;
  state->predicate = nullptr;
  state->child.reset();
  state->waitSerial++;  // whatever queue entry it has is stale now
  --running_;
  Component* owner = state->owner;
  state->owner = nullptr;
  if (owner) {
    auto& list = owner->coroutines_;
    list.erase(std::remove(list.begin(), list.end(), state), list.end());
  }
}

void CoroutineScheduler::Stop(const std::shared_ptr<detail::CoroutineState>& state) {
  if (state) Unschedule(state);
}

void CoroutineScheduler::StopAll(Component* owner) {
  auto list = owner->coroutines_;  // copy: Unschedule edits the owner's list
  for (auto& s : list) Unschedule(s);
}

void CoroutineScheduler::Resume(const std::shared_ptr<detail::CoroutineState>& state) {
  // Holds a reference so the coroutine frame is not destroyed while its body runs, even if the
  // body drops others.
  auto keep = state;
  if (state->body && !state->body->target) {
    Unschedule(state);
    return;
  }
  // The old wait is cleared first, so whatever is set after the resume was set by the body. The
  // new serial also retires the entry that led here.
  state->wait = detail::WaitKind::None;
  state->predicate = nullptr;
  state->waitSerial++;
  // Start checks this flag, since resuming a coroutine that is already executing is undefined
  // behaviour.
  state->resuming = true;
  state->handle.resume();
  state->resuming = false;
  if (state->handle.done()) {
    // Being done is tested before being scheduled: a body that stops itself and then runs to its
    // end is still marked done. One that stops itself and then waits is not queued.
    Finish(state);
  } else if (state->scheduled) {
    Enqueue(state);
  }
}

void CoroutineScheduler::Enqueue(const std::shared_ptr<detail::CoroutineState>& state) {
  Entry e{state, state->waitSerial};
  switch (state->wait) {
    case detail::WaitKind::NextFrame:
    case detail::WaitKind::Until: frameWaits_.push_back(std::move(e)); break;
    case detail::WaitKind::EndOfFrame: endOfFrameWaits_.push_back(std::move(e)); break;
    case detail::WaitKind::GameTime:
      // The order number breaks ties: of two timers due at 5.0 with orders 3 and 4, Later puts 3
      // at the front of the heap.
      gameTimers_.push_back({state->until, timerOrder_++, std::move(e)});
      std::push_heap(gameTimers_.begin(), gameTimers_.end(), Later{});
      break;
    case detail::WaitKind::RealTime:
      realTimers_.push_back({state->until, timerOrder_++, std::move(e)});
      std::push_heap(realTimers_.begin(), realTimers_.end(), Later{});
      break;
    case detail::WaitKind::None:
    case detail::WaitKind::Child: break;  // resumed by its child's end
  }
}

void CoroutineScheduler::Finish(const std::shared_ptr<detail::CoroutineState>& state) {
  state->done = true;
  auto parent = state->parent.lock();
  Unschedule(state);
  // The parent may have been stopped or gone on to another wait since, so it is resumed only if it
  // still waits for this very child. A chain of awaiting parents unwinds through this recursion.
  if (parent && parent->scheduled && parent->wait == detail::WaitKind::Child && parent->child == state) {
    parent->child.reset();
    Resume(parent);
  }
}

void CoroutineScheduler::RunTimers(std::vector<Timer>& heap, double now) {
  const int64_t frame = Time::frameCount();
  std::vector<Timer> notYet;  // due, but begun this very frame
  while (!heap.empty() && heap.front().until <= now) {
    std::pop_heap(heap.begin(), heap.end(), Later{});
    // The timer leaves the heap before it is resumed, because the body may push a new timer into
    // the same heap.
    Timer t = std::move(heap.back());
    heap.pop_back();
    if (!t.entry.valid()) continue;
    // A zero-second wait begun in frame 10 is already due, but is set aside until frame 11.
    // Pushing it straight back would make this loop pop it again without end.
    if (t.entry.state->frameBegun >= frame) {
      notYet.push_back(std::move(t));
      continue;
    }
    Resume(t.entry.state);
  }
  for (auto& t : notYet) {
    heap.push_back(std::move(t));
    std::push_heap(heap.begin(), heap.end(), Later{});
  }
}

void CoroutineScheduler::ResumeFrame() {
  const int64_t frame = Time::frameCount();
  if (!frameWaits_.empty()) {
    // The list is moved out so that waits begun by the sequences resumed here go into a fresh list
    // and are not visited in this pass.
    auto waits = std::move(frameWaits_);
    frameWaits_.clear();
    for (auto& e : waits) {
      // Checked at each turn, as a sequence resumed earlier in this pass may have stopped this
      // one.
      if (!e.valid()) continue;
      auto& s = *e.state;
      if (s.body && !s.body->target) {  // its check may read the destroyed object
        Unschedule(e.state);
        continue;
      }
      bool ready = false;
      try {
        // The frame test comes first, so a predicate is not called in the frame its wait began:
        // begun in frame 7, it is first asked in frame 8. An empty predicate counts as fulfilled.
        ready = frame > s.frameBegun && (s.wait == detail::WaitKind::NextFrame || !s.predicate || s.predicate());
      } catch (const std::exception& ex) {
        Log::Error(std::string("a timed sequence failed: ") + ex.what());
        if (e.valid()) Finish(e.state);  // ends as a failure in its body would end it
        continue;
      } catch (...) {
        Log::Error("a timed sequence failed with an unknown error");
        if (e.valid()) Finish(e.state);
        continue;
      }
      if (!e.valid()) continue;  // the predicate may stop it
      if (ready) {
        Resume(e.state);
      } else {
        frameWaits_.push_back(std::move(e));
      }
    }
  }
  RunTimers(gameTimers_, Time::time());
  RunTimers(realTimers_, Time::unscaledTime());
}

void CoroutineScheduler::ResumeEndOfFrame() {
  if (endOfFrameWaits_.empty()) return;
  // There is no frame test here, so a wait can end in its own frame. A body that loops on this
  // wait lands in the new list and runs once per call.
  auto waits = std::move(endOfFrameWaits_);
  endOfFrameWaits_.clear();
  for (auto& e : waits)
    if (e.valid()) Resume(e.state);
}

void CoroutineScheduler::Clear() {
  std::vector<std::shared_ptr<detail::CoroutineState>> all;
  for (auto& e : frameWaits_) all.push_back(e.state);
  for (auto& e : endOfFrameWaits_) all.push_back(e.state);
  for (auto& t : gameTimers_) all.push_back(t.entry.state);
  for (auto& t : realTimers_) all.push_back(t.entry.state);
  // Stale entries can name the same sequence more than once; the repeats have no effect.
  for (auto& s : all) Unschedule(s);
  frameWaits_.clear();
  endOfFrameWaits_.clear();
  gameTimers_.clear();
  realTimers_.clear();
}

}  // namespace platform
