#pragma once
// The runtime: owns every object, runs the frame, and hosts the module systems (physics,
// navigation, animation, rendering, UI, audio) that plug into the frame's phases.
//
// One frame, in order:
//   time -> Start of new components -> fixed steps (FixedUpdate, then each system's FixedStep:
//   physics step and trigger contacts) -> input -> Start of new components -> Update ->
//   resumed sequences -> systems' AfterUpdate (navigation, animation) -> LateUpdate ->
//   systems' Render (UI layout, drawing) -> end-of-frame sequences -> delayed and deferred
//   destruction -> a pending scene reload.
//
// Exactly one Runtime exists at a time (tests make one per test); Runtime::Current() finds it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SlotList.h"

namespace platform {

class CoroutineScheduler;

// A module that takes part in the frame. Systems run in ascending `order` in each phase.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void FixedStep(float /*fixedDelta*/) {}
  virtual void Input() {}
  virtual void AfterUpdate() {}
  virtual void Render() {}
  // Before the active scene's objects are destroyed for a reload / after the new one went live.
  virtual void SceneUnloading() {}
  virtual void SceneLoaded() {}
  // The runtime is shutting down; objects still exist.
  virtual void Shutdown() {}
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current();

  // Runs one frame that took `unscaledDelta` seconds of real time.
  void Step(float unscaledDelta = 1.0f / 60.0f);
  void StepFrames(int frames, float unscaledDelta = 1.0f / 60.0f);

  // Systems: the runtime owns them; at most one per type.
  template <class T, class... Args>
  T* AddSystem(int order, Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = sys.get();
    InsertSystem(std::move(sys), order);
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
    return nullptr;
  }

  Scene* activeScene() const { return active_.get(); }
  Scene* survivorScene() const { return survivors_.get(); }
  Scene* templateScene() const { return templates_.get(); }
  // Every object that exists (live scenes and templates), in creation order with gaps.
  size_t objectCount() const;
  CoroutineScheduler& scheduler() { return *scheduler_; }

  // Runs `fn` after this frame's deferred destruction (used for scene reloads and tests).
  void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class SceneManager;
  friend class Templates;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* detail::InstantiateMapped(const GameObject*, const Vector3*, const Quaternion*,
                                               Transform*, bool, const Object*, Object**);

  struct SystemEntry {
    int order;
    std::unique_ptr<RuntimeSystem> system;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double at;
    uint64_t order;  // ties in `at` go in the order they were asked for
    // Heap order: the earliest at the top.
    bool operator<(const DelayedDestroy& o) const { return at != o.at ? at > o.at : order > o.order; }
  };
  using CallList = SlotList<Component>;

  void InsertSystem(std::unique_ptr<RuntimeSystem> sys, int order);
  // The systems as they are now. Each phase holds its own copy of the pointer, so a system
  // added during a phase (worlds are added on first use) cannot shift the list under the loop;
  // it takes part from the next phase on. Rebuilt only when a system is added.
  std::shared_ptr<const std::vector<RuntimeSystem*>> SystemsNow() const;

  // object bookkeeping
  GameObject* NewObject(const std::string& name, Scene* scene, Transform* parent);
  Scene* CreationScene() const;
  void MoveToScene(GameObject* root, Scene* scene);
  void MakeSurvivor(GameObject* object);
  // Recomputes active-in-tree below `root` and runs Awake/OnEnable/OnDisable where it changed.
  void ActivateHierarchy(GameObject* root);
  void SyncObject(GameObject* go, bool parentActiveInTree);
  GameObject* InstantiateImpl(const GameObject* original, const Vector3* position, const Quaternion* rotation,
                              Transform* parent, bool worldPositionStays, const Object* find, Object** found);
  GameObject* CloneTree(const GameObject* src, Scene* scene, Transform* parent,
                        std::unordered_map<const Object*, Object*>& map);

  // component state machine
  void CallAwake(Component* c);
  void ComponentBecameLive(Component* c);
  void ComponentLeftLive(Component* c);
  void RefreshComponent(Component* c);
  void AddToCalls(Component* c);
  void RemoveFromCalls(Component* c);
  void RunPendingStarts();

  // destruction
  void RequestDestroy(Object* o);
  void DestroyLater(Object* o, double at);
  void DestroyNow(Object* o);
  void DestroyObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void ProcessDestruction();

  // scenes
  void BuildScene();
  void UnloadActiveScene();

  std::vector<std::unique_ptr<GameObject>> objects_;  // owns every object; gaps are reused
  std::vector<size_t> freeSlots_;
  std::vector<std::unique_ptr<Object>> graveyard_;    // freed at the end of the frame

  std::unique_ptr<Scene> active_, survivors_, templates_;
  Scene* building_ = nullptr;

  CallList updates_, lateUpdates_, fixedUpdates_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<DelayedDestroy> delayed_;  // a heap (std::push_heap), due first
  uint64_t delayedCount_ = 0;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<SystemEntry> systems_;
  mutable std::shared_ptr<const std::vector<RuntimeSystem*>> systemsNow_;
  std::unique_ptr<CoroutineScheduler> scheduler_;

  SceneManager::Builder builder_;
  bool reloadRequested_ = false;
  double fixedAccumulator_ = 0.0;
  int loadCount_ = 0;
  bool shuttingDown_ = false;
};

}  // namespace platform
