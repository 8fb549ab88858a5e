#pragma once
// Multicast event: any number of listeners, called in subscription order.
//
// Listeners may subscribe or unsubscribe (themselves or others) while the event is being
// invoked: a listener removed during an invocation is not called by it, one added during an
// invocation is first called by the next one. The event may even be destroyed by one of its
// listeners; the running invocation finishes safely.
//
// Copying: a copy made while a hierarchy is being instantiated (detail::IsCloning) starts with
// no listeners, since the subscriptions belong to the original's listeners; any other copy gets
// the same listeners with the same ids.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : state_(CopyState(other)) {}
  Event(Event&& other) noexcept = default;
  Event& operator=(const Event& other) {
    if (this != &other) state_ = CopyState(other);
    return *this;
  }
  Event& operator=(Event&& other) noexcept = default;

  // Adds a listener and returns its id (> 0) for Unsubscribe. An empty function is ignored
  // and returns 0.
  int Subscribe(Listener listener) {
    if (!listener) return 0;
    State& st = EnsureState();
    const int id = st.nextId++;
    st.entries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), false}));
    return id;
  }
  int operator+=(Listener listener) { return Subscribe(std::move(listener)); }

  // Removes the listener with `id`; unknown ids are ignored.
  void Unsubscribe(int id) {
    if (!state_) return;
    auto& entries = state_->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if ((*it)->id != id || (*it)->removed) continue;
      (*it)->removed = true;
      // While invoking, the list is compacted when the outermost invocation ends.
      if (state_->invoking == 0) entries.erase(it);
      return;
    }
  }
  void operator-=(int id) { Unsubscribe(id); }

  // Calls every listener that is subscribed when the call starts and still subscribed when its
  // turn comes.
  void Invoke(Args... args) {
    if (!state_ || state_->entries.empty()) return;
    // Keep the state alive even if a listener destroys or reassigns this event.
    const std::shared_ptr<State> st = state_;
    const size_t count = st->entries.size();
    ++st->invoking;
    for (size_t i = 0; i < count && i < st->entries.size(); ++i) {
      const std::shared_ptr<Entry> entry = st->entries[i];
      if (!entry->removed) entry->listener(args...);
    }
    if (--st->invoking == 0) Compact(*st);
  }

  void Clear() {
    if (!state_) return;
    for (auto& e : state_->entries) e->removed = true;
    if (state_->invoking == 0) state_->entries.clear();
  }

  int listenerCount() const {
    if (!state_) return 0;
    int n = 0;
    for (const auto& e : state_->entries) n += e->removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    int id;
    Listener listener;
    bool removed;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    int nextId = 1;
    int invoking = 0;
  };

  State& EnsureState() {
    if (!state_) state_ = std::make_shared<State>();
    return *state_;
  }

  static void Compact(State& st) {
    std::erase_if(st.entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  static std::shared_ptr<State> CopyState(const Event& other) {
    if (detail::IsCloning() || !other.state_) return nullptr;
    auto st = std::make_shared<State>();
    st->nextId = other.state_->nextId;
    for (const auto& e : other.state_->entries) {
      if (!e->removed) st->entries.push_back(std::make_shared<Entry>(*e));
    }
    return st;
  }

  // Created on first subscription, so an event nobody listens to costs one pointer.
  std::shared_ptr<State> state_;
};

}  // namespace platform
