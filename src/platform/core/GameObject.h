#pragma once
// A game object: name, tag, layer, active flag, a Transform (always the first component) and
// its other components. Objects live in a scene; create them with GameObject::Create (or as
// templates, see Templates.h) and remove them with Destroy.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

class GameObject final : public Object {
  // The last GetComponent: the class asked for and its answer (nullptr included), so repeated
  // lookups of one class on one object read a field. Declared first, in the line of the
  // object's header, which a lookup on an object just touched has loaded already.
  mutable const Component::TypeInfo* lookupType_ = nullptr;
  mutable Component* lookupResult_ = nullptr;

 public:
  // Creates an active object in `parent`'s scene, or at the root of the scene being built /
  // the active scene. Components added to an object of a live scene get Awake at once.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself, every ancestor active, and in a live scene (templates never are).
  bool activeInHierarchy() const;
  // Active itself and every ancestor active, whatever the scene (lookups on templates use it).
  bool activeInTree() const { return activeInTree_; }
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }

  template <class T, class... Args> T* AddComponent(Args&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // Fills `out` (cleared first) without allocating once it has room.
  template <class T> void GetComponents(std::vector<T*>& out) const {
    out.clear();
    AppendComponents(out);
  }
  // Depth-first in hierarchy order, this object first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then each parent up to the root.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // True once Destroy was asked for (the object still exists until the end of the frame).
  bool destroyPending() const { return destroyPending_; }

  // ---- finding live objects (active scene and the survivors of scene loads) ----
  // By name, or by path from a root ("Canvas/HUD/Gold"); active objects only.
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Runtime;
  friend class Scene;
  friend class Transform;
  explicit GameObject(std::string objectName);

  Component* AttachComponent(std::unique_ptr<Component> c, const Component::TypeInfo* type);
  template <class T> void AppendComponents(std::vector<T*>& out) const;
  template <class T> [[gnu::noinline]] T* FindComponent() const;
  // The component list or a component's destroyed state changed: the last lookup may be stale.
  void ForgetLookup() {
    lookupType_ = nullptr;
    detail::StructureChanged();
  }
  void RefreshActiveInTree();
  void DestroyComponent(Component* c);

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInTree_ = true;
  bool destroyPending_ = false;
  bool destroying_ = false;  // its OnDisable/OnDestroy calls are running or done
  bool lastActive_ = false;  // active in hierarchy when last synced
  std::vector<std::unique_ptr<Component>> components_;
  size_t poolIndex_ = 0;
};

// ---- object operations ----

// Destroys `object` (a game object, with its children, or a single component) at the end of
// the frame, or after `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once: OnDisable/OnDestroy run now and references read empty now. The memory is
// kept until the end of the frame, so a caller inside the object's own code stays safe.
void DestroyImmediate(Object* object);
// Moves the root of `object`'s hierarchy to the scene of survivors; it keeps its state.
void DontDestroyOnLoad(GameObject* object);

// Deep copy of a template or live object with all its children and components. References
// (Ref<T>) inside the copied hierarchy are re-pointed at the copies; references to anything
// outside it are kept. Sequences and event subscriptions are not copied.
GameObject* Instantiate(const GameObject* original, const Vector3* position,
                        const Quaternion* rotation, Transform* parent, bool worldPositionStays);
// Same world pose as the original, at the root of the active scene.
GameObject* Instantiate(const GameObject* original);
// Under `parent`, keeping the original's local pose.
GameObject* Instantiate(const GameObject* original, Transform* parent);
// At a world position and rotation, optionally under `parent`.
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// Copies the object a component sits on and returns the copy's matching component.
template <class T>
T* Instantiate(const T* component, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr);

}  // namespace platform

#include "platform/core/GameObject.inl"
