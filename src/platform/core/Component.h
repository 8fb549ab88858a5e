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
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/JsonFwd.h"
#include "platform/core/Object.h"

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

  // What the concrete class overrides, found at AddComponent time (no virtual call is made
  // for an override that does not exist).
  struct TypeInfo {
    std::string name;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
  };

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyed_ = false;
  int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
  std::vector<std::shared_ptr<detail::CoroutineState>> coroutines_;

  template <class T> static const TypeInfo* TypeOf();
};

}  // namespace platform

#include "platform/core/Component.inl"
