#pragma once
// Components: behaviour attached to a game object, called by the runtime through its lifecycle.
//
// Order for one component: Awake (when its object is first active in a live scene) -> OnEnable
// -> Start (before its first FixedUpdate/Update) -> FixedUpdate / Update / LateUpdate each step
// and frame while enabled and active -> OnDisable -> OnDestroy. Trigger contacts arrive through
// OnTriggerEnter/Stay/Exit (delivered by the physics module). A component on an inactive object
// gets none of the per-frame calls; `enabled` switches one component on or off.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/JsonFwd.h"
#include "platform/core/Object.h"
#include "platform/core/SlotList.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
class Runtime;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies `enabled`; the copy is unattached
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled, and its object is active in a live scene.
  bool isActiveAndEnabled() const;

  // Whether the class overrides OnTriggerEnter / Stay / Exit: trigger delivery skips the rest.
  bool HasTriggerEnter() const { return !type_ || type_->hasTriggerEnter; }
  bool HasTriggerStay() const { return !type_ || type_->hasTriggerStay; }
  bool HasTriggerExit() const { return !type_ || type_->hasTriggerExit; }

  // Class name without namespace, used by snapshots and logs.
  const std::string& ClassName() const;

  // ---- lifecycle (override what you need) ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

  // Fields this component adds to a scene snapshot (`--dump-state`).
  virtual void WriteState(Json& /*out*/) const {}

  // ---- timed sequences owned by this component ----
  // Runs `routine` at once up to its first wait. A stopped sequence given again continues
  // after the wait it was stopped in; an ended one stays ended. Fails (logs a warning, returns
  // the sequence unstarted) when this component's object is inactive.
  Coroutine StartCoroutine(Coroutine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

  // ---- lookup shortcuts on the owning object ----
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  bool CompareTag(const std::string& tag) const;

 private:
  friend class GameObject;
  friend class Runtime;
  friend class CoroutineScheduler;

  // One record per class, a constant (typeInfo_): its address is the class's identity, so a
  // lookup of an exact class compares two pointers. It says what the class overrides, so no
  // virtual call is made for an override that does not exist.
  struct TypeInfo {
    const std::type_info* rtti = nullptr;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    bool hasTriggerEnter = false;
    bool hasTriggerStay = false;
    bool hasTriggerExit = false;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    // Given when the first component of the class is attached (Register).
    const std::string* name = nullptr;
    size_t id = static_cast<size_t>(-1);  // dense, in order of registration
  };

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyed_ = false;
  ListSlot updateSlot_, lateSlot_, fixedSlot_;
  std::vector<std::shared_ptr<detail::CoroutineState>> coroutines_;

  template <class T> static constexpr TypeInfo MakeTypeInfo();
  template <class T> static constinit inline TypeInfo typeInfo_ = MakeTypeInfo<T>();
  template <class T> static const TypeInfo* TypeOf() { return &typeInfo_<T>; }
  // Names and numbers a class before its first component is attached.
  static const TypeInfo* Register(const TypeInfo* type);
  // Whether a component of `type` (`sample` is one) is a T. The exact class is one compare;
  // any other answer is learnt once per pair of classes and read from a table afterwards.
  template <class T> static bool IsA(const TypeInfo* type, const Component* sample);
  template <class T> static bool LearnIsA(const TypeInfo* type, const Component* sample);
};

}  // namespace platform

#include "platform/core/Component.inl"
