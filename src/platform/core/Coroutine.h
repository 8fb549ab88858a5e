#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Coroutine Door::Open() {
//     co_await WaitForSeconds{0.75f};     // game time: stands still while the time scale is 0
//     co_await NextFrame{};
//     co_await WaitUntil{[this] { return ready; }};
//   }
//   handle = StartCoroutine(Open());
//
// A wait never ends in the frame it began (a wait for the end of the frame excepted). Waits are
// checked once per frame, after Update: frame waits in the order they began, then timed waits
// in the order they end. Sleeping sequences cost nothing per frame (timers are kept in a heap).
// A sequence
// can await another one (`co_await StartCoroutine(Other())` or `co_await Other()`), which
// resumes it in the frame the other one ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

class Component;

namespace detail {
enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Child };

struct CoroutineState {
  std::coroutine_handle<> handle;
  Component* owner = nullptr;  // set while scheduled
  bool scheduled = false;
  bool done = false;
  bool resuming = false;  // its body is executing right now
  uint64_t waitSerial = 0;  // grows with every wait, so stale scheduler entries are skipped
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  int64_t frameBegun = 0;
  std::function<bool()> predicate;
  std::shared_ptr<CoroutineState> child;
  std::weak_ptr<CoroutineState> parent;
  // The object whose member function the sequence is (when it is one): once that object is
  // destroyed the body would touch freed memory, so the sequence never resumes again, whoever
  // runs it.
  std::shared_ptr<Handle> body;

  CoroutineState() = default;
  CoroutineState(const CoroutineState&) = delete;
  CoroutineState& operator=(const CoroutineState&) = delete;
  ~CoroutineState();
};

// Sets up a wait on the sequence behind `h`; used by the awaitables.
void BeginWait(std::coroutine_handle<> h, WaitKind kind, double seconds,
               std::function<bool()> predicate = {});
}  // namespace detail

class Coroutine {
 public:
  struct promise_type {
    std::weak_ptr<detail::CoroutineState> state;
    std::shared_ptr<detail::Handle> body;
    promise_type() = default;
    // A member function's promise is handed its object first. (GCC 12 deduces `Self` as a
    // reference here, hence remove_cvref.)
    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&... /*args*/) {
      if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>)
        body = static_cast<const Object&>(self).GetHandle();
    }
    Coroutine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Coroutine() = default;
  // Copies share the same sequence, except inside Instantiate, where the copy starts empty.
  Coroutine(const Coroutine& other) : state_(detail::IsCloning() ? nullptr : other.state_) {}
  Coroutine(Coroutine&&) noexcept = default;
  Coroutine& operator=(const Coroutine&) = default;
  Coroutine& operator=(Coroutine&&) noexcept = default;

  // True while the sequence is started and has neither ended nor been stopped.
  bool IsRunning() const { return state_ && state_->scheduled; }
  bool IsDone() const { return state_ && state_->done; }
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(const Coroutine& o) const { return state_ == o.state_; }

  struct Awaiter {
    std::shared_ptr<detail::CoroutineState> child;
    bool await_ready() const noexcept { return !child || child->done; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

  const std::shared_ptr<detail::CoroutineState>& State() const { return state_; }

 private:
  explicit Coroutine(std::shared_ptr<detail::CoroutineState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::CoroutineState> state_;
};

// ---- awaitables ----
struct WaitForSeconds {  // game time
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::BeginWait(h, detail::WaitKind::GameTime, seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {  // unscaled time
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::BeginWait(h, detail::WaitKind::RealTime, seconds);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::BeginWait(h, detail::WaitKind::NextFrame, 0.0);
  }
  void await_resume() const noexcept {}
};

// Resumes after the frame's drawing, before deferred destruction.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::BeginWait(h, detail::WaitKind::EndOfFrame, 0.0);
  }
  void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::BeginWait(h, detail::WaitKind::Until, 0.0, predicate);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    auto p = predicate;
    detail::BeginWait(h, detail::WaitKind::Until, 0.0, [p] { return !p(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace platform
