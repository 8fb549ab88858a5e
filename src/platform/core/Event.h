#pragma once
// Multicast event: any number of listeners, called in subscription order.
//
// Three kinds of listener:
// - a plain function (Subscribe(listener));
// - a function tied to an owner object (Subscribe(owner, listener)): skipped and dropped once
//   the owner is destroyed, so it never runs after what it captured is gone;
// - a scene binding (Bind(target, &T::Method)): a reference to a game object or component plus
//   one of its member functions; dropped once the target is destroyed.
//
// Listeners may subscribe or unsubscribe (themselves or others) while the event is being
// invoked: a listener removed during an invocation is not called by it, one added during an
// invocation is first called by the next invocation that starts after the outermost one ends.
// The event may even be destroyed by one of its listeners; the running invocation finishes
// safely.
//
// Copying: a copy made while a hierarchy is being instantiated (detail::IsCloning) keeps only
// the scene bindings, whose references follow the copy like any other Ref (a template's button
// bound to a component of the same template calls the copy's component); functions are not
// copied, since they belong to whoever subscribed them. Any other copy gets the same listeners
// with the same ids.
#include <functional>
#include <memory>
#include <type_traits>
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
    if (this != &other) {
      std::unique_ptr<State> copy = CopyState(other);
      Drop();
      state_ = std::move(copy);
    }
    return *this;
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Drop();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~Event() { Drop(); }

  // Adds a listener and returns its id (> 0) for Unsubscribe. An empty function is ignored
  // and returns 0.
  int Subscribe(Listener listener) { return Add(Kind::Plain, nullptr, std::move(listener), {}); }
  int operator+=(Listener listener) { return Subscribe(std::move(listener)); }

  // Adds a listener that lives as long as `owner` (a game object or component): once the owner
  // is destroyed it is no longer called and is dropped. A null owner or an empty function is
  // ignored and returns 0.
  int Subscribe(const Object* owner, Listener listener) {
    if (!owner) return 0;
    return Add(Kind::Owned, owner, std::move(listener), {});
  }

  // Adds a scene binding: `method` called on `target` (a game object or component). Returns its
  // id, or 0 for an empty target or a null method.
  template <class T, class M>
  int Bind(const Ref<T>& target, M T::*method) {
    static_assert(std::is_invocable_v<M T::*, T&, Args...>, "the method must take the event's arguments");
    if (!target || !method) return 0;
    return Add(Kind::Bound, target.get(), {}, [method](Object* o, Args... args) {
      std::invoke(method, *static_cast<T*>(o), args...);
    });
  }
  template <class T, class M>
  int Bind(T* target, M T::*method) {
    return Bind(Ref<T>(target), method);
  }

  // Removes the listener with `id`; unknown ids are ignored.
  void Unsubscribe(int id) {
    if (!state_ || id <= 0) return;
    State& st = *state_;
    for (auto* list : {&st.entries, &st.pending}) {
      for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->id != id || it->kind == Kind::Removed) continue;
        it->kind = Kind::Removed;
        // While invoking, the lists are compacted when the outermost invocation ends.
        if (st.invoking == 0) list->erase(it);
        else st.settle = true;
        return;
      }
    }
  }
  void operator-=(int id) { Unsubscribe(id); }

  // Calls every listener that is subscribed when the call starts and still subscribed (and
  // its owner or target alive) when its turn comes.
  void Invoke(Args... args) {
    if (!state_ || state_->entries.empty()) return;
    // A listener may destroy or reassign this event: the lists then stay alive, orphaned, and
    // the outermost invocation frees them (Drop). Nothing is added to `entries` while
    // invoking, so `entries` never moves.
    State& st = *state_;
    Entry* const entries = st.entries.data();
    const size_t count = st.entries.size();
    // Ends the invocation even when a listener throws, so the lists settle and are freed.
    struct Invoking {
      State& st;
      explicit Invoking(State& s) : st(s) { ++st.invoking; }
      ~Invoking() {
        if (--st.invoking > 0 || !st.settle) return;
        if (st.orphaned) delete &st;
        else Settle(st);
      }
    } invoking(st);
    for (Entry* e = entries; e != entries + count; ++e) {
      if (e->kind == Kind::Plain) [[likely]] {
        e->listener(args...);
      } else if (e->kind != Kind::Removed) {
        CallGuarded(st, *e, args...);
      }
    }
  }

  void Clear() {
    if (!state_) return;
    State& st = *state_;
    if (st.invoking == 0) {
      st.entries.clear();
      st.pending.clear();
      return;
    }
    for (auto* list : {&st.entries, &st.pending}) {
      for (Entry& e : *list) e.kind = Kind::Removed;
    }
    st.settle = true;
  }

  // Listeners that would still be called (not removed, owner or target alive).
  int listenerCount() const {
    if (!state_) return 0;
    int n = 0;
    for (const auto* list : {&state_->entries, &state_->pending}) {
      for (const Entry& e : *list) n += e.Live() ? 1 : 0;
    }
    return n;
  }

 private:
  enum class Kind : uint8_t { Plain, Owned, Bound, Removed };
  using BoundCall = std::function<void(Object*, Args...)>;

  struct Entry {
    Listener listener;       // Plain and Owned
    Kind kind = Kind::Plain;  // Removed: unsubscribed, or its owner or target is gone
    int id = 0;
    BoundCall bound;         // Bound: calls the method on the target
    detail::RefBase target;  // Owned: the owner; Bound: the target

    bool Live() const {
      return kind == Kind::Plain || (kind != Kind::Removed && target.RawTarget() != nullptr);
    }
  };
  struct State {
    std::vector<Entry> entries;
    std::vector<Entry> pending;  // added while invoking; joins `entries` afterwards
    int nextId = 1;
    int invoking = 0;
    // Set while invoking when the outermost invocation has work to do afterwards: entries
    // were removed, added (pending) or the event let go of the lists (orphaned).
    bool settle = false;
    bool orphaned = false;
  };

  // An owned listener or a binding: called only while its object lives, dropped after.
  static void CallGuarded(State& st, Entry& e, Args... args) {
    Object* target = e.target.RawTarget();
    if (!target) {
      e.kind = Kind::Removed;
      st.settle = true;
    } else if (e.kind == Kind::Owned) {
      e.listener(args...);
    } else {
      e.bound(target, args...);
    }
  }

  // Lets go of the lists; one being invoked is left to its outermost invocation to free.
  void Drop() {
    if (state_ && state_->invoking > 0) {
      state_->orphaned = true;
      state_->settle = true;
      (void)state_.release();
    }
    state_.reset();
  }

  int Add(Kind kind, const Object* target, Listener listener, BoundCall bound) {
    if (kind != Kind::Bound && !listener) return 0;
    if (!state_) state_ = std::make_unique<State>();
    State& st = *state_;
    Entry e;
    e.listener = std::move(listener);
    e.bound = std::move(bound);
    if (target) e.target = detail::RefBase(target->GetHandle());
    const int id = st.nextId++;
    e.id = id;
    e.kind = kind;
    if (st.invoking > 0) {
      st.pending.push_back(std::move(e));
      st.settle = true;
    } else {
      st.entries.push_back(std::move(e));
    }
    return id;
  }

  // After the outermost invocation: drop what was removed, then let the late arrivals in.
  static void Settle(State& st) {
    st.settle = false;
    std::erase_if(st.entries, [](const Entry& e) { return e.kind == Kind::Removed; });
    for (Entry& e : st.pending) {
      if (e.kind != Kind::Removed) st.entries.push_back(std::move(e));
    }
    st.pending.clear();
  }

  static std::unique_ptr<State> CopyState(const Event& other) {
    if (!other.state_) return nullptr;
    const bool cloning = detail::IsCloning();
    std::unique_ptr<State> st;
    for (const auto* list : {&other.state_->entries, &other.state_->pending}) {
      for (const Entry& e : *list) {
        if (!e.Live() || (cloning && e.kind != Kind::Bound)) continue;
        if (!st) st = std::make_unique<State>();
        // Copying the entry copies its Ref, which registers in the clone context when cloning.
        st->entries.push_back(e);
      }
    }
    if (st) st->nextId = other.state_->nextId;
    return st;
  }

  // Created on first subscription, so an event nobody listens to costs one pointer.
  std::unique_ptr<State> state_;
};

}  // namespace platform
