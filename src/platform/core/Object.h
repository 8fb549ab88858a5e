#pragma once
// Base of everything in a scene (game objects and components) and the weak reference `Ref<T>`.
//
// Every object owns a small shared handle that points back at it; `Ref<T>` keeps the handle,
// not the object. Destroying the object clears the handle, so every Ref to it reads empty at
// once, wherever it is stored. A raw pointer obtained from a Ref is valid for the current call
// only: the memory of a destroyed object is released at the end of the frame.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace platform {

class Object;
class Runtime;

namespace detail {
struct Handle {
  Object* target = nullptr;
};

// While `Instantiate` copies a hierarchy, copied references register themselves in its clone
// context (CloneContext.h) so they can be re-pointed at the copy afterwards; sequences and
// event subscriptions are not copied.
class RefBase;
struct CloneContext;
CloneContext* ActiveCloneContext();
void SetActiveCloneContext(CloneContext* context);
inline bool IsCloning() { return ActiveCloneContext() != nullptr; }
// Record / drop a reference in the active clone context; no-ops when nothing is being copied.
void TrackClonedRef(RefBase* ref);
void ForgetClonedRef(RefBase* ref);

// Grows whenever the shape of any scene changes: an object or component added, destroyed,
// switched on or off, or moved in a hierarchy. Systems that cache what they found in a
// hierarchy (the UI layout) compare it with the value they built at.
inline uint64_t g_structureVersion = 1;
inline void StructureChanged() { ++g_structureVersion; }

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(std::shared_ptr<Handle> h) : handle_(std::move(h)) {}
  RefBase(const RefBase& other) : handle_(other.handle_) { Register(); }
  RefBase(RefBase&& other) noexcept : handle_(std::move(other.handle_)) { Register(); }
  RefBase& operator=(const RefBase& other) {
    handle_ = other.handle_;
    Register();
    return *this;
  }
  RefBase& operator=(RefBase&& other) noexcept {
    handle_ = std::move(other.handle_);
    Register();
    return *this;
  }
  ~RefBase() { ForgetClonedRef(this); }

  Object* RawTarget() const { return handle_ ? handle_->target : nullptr; }
  void Repoint(const std::shared_ptr<Handle>& h) { handle_ = h; }

 protected:
  std::shared_ptr<Handle> handle_;

 private:
  void Register() {
    if (handle_) TrackClonedRef(this);
  }
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&);  // a copy is a new object with its own id and handle
  Object& operator=(const Object&) { return *this; }

  // Unique for the whole run; never reused.
  int64_t GetInstanceID() const { return id_; }
  // False once destroyed (immediately for DestroyImmediate, at the end of the frame for Destroy).
  bool IsAlive() const { return handle_->target != nullptr; }
  const std::shared_ptr<detail::Handle>& GetHandle() const { return handle_; }

 protected:
  friend class Runtime;
  // Clears the handle: every Ref to this object reads empty from now on.
  void ReleaseHandle() { handle_->target = nullptr; }

 private:
  int64_t id_;
  std::shared_ptr<detail::Handle> handle_;
};

// Weak reference to a game object or component. Reads empty (nullptr, false) once its target is
// destroyed. Copy freely; store it in fields instead of raw pointers.
template <class T>
class Ref : public detail::RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->GetHandle() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(RawTarget()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { handle_.reset(); }
};

}  // namespace platform
