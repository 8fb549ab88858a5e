/*
 * Creates, finds, copies and removes game objects, leaving the work on scenes and lifetimes to the
 * current Runtime. Without a Runtime, creating, finding and copying give null or an empty list and
 * destroying does nothing, while adding a component or setting the active flag still changes the
 * object itself. Such a change is stored in the object first and the Runtime is told afterwards.
 * Searches walk the active scene, then the survivors, and pass only through objects active in the
 * hierarchy.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace platform {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  Scene* scene = parent ? parent->gameObject()->scene() : rt->CreationScene();
  GameObject* go = rt->NewObject(name, scene, parent);
  rt->ActivateHierarchy(go);
  return go;
}

bool GameObject::activeInHierarchy() const {
  // Reads the stored activeInTree_ rather than walking the parents, so that flag has to be
  // refreshed whenever an active flag changes.
  return activeInTree_ && scene_ && scene_->isLive() && IsAlive();
}

// The owner and type are set before Awake, because Awake code may use them. The raw pointer stays
// valid when the list grows, since the list moves only the unique_ptrs. On an inactive object the
// component is attached without Awake being called here.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const Component::TypeInfo* type) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->type_ = Component::Register(type);
  components_.push_back(std::move(c));
  // A remembered lookup may say this class is absent, so it is dropped before Awake can ask for
  // it.
  ForgetLookup();
  if (Runtime* rt = Runtime::Current(); rt && activeInHierarchy()) {
    if (!raw->awoken_) rt->CallAwake(raw);
    // Awake may have destroyed the component, hence the second check.
    if (raw->IsAlive()) rt->RefreshComponent(raw);
  }
  return raw;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  detail::StructureChanged();
  RefreshActiveInTree();
}

void GameObject::RefreshActiveInTree() {
  Runtime* rt = Runtime::Current();
  if (rt) rt->ActivateHierarchy(this);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  for (Scene* scene : {rt->activeScene(), rt->survivorScene()}) {
    if (!scene) continue;
    if (nameOrPath.find('/') != std::string::npos) {
      auto slash = nameOrPath.find('/');
      // "Canvas/HUD/Gold" gives the root name "Canvas" and leaves "HUD/Gold" for Transform::Find.
      // Roots sharing a name are tried in turn until one leads to an active match.
      std::string rootName = nameOrPath.substr(0, slash);
      for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->name != rootName || !root->activeInHierarchy()) continue;
        if (Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1)))
          if (t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
      continue;
    }
    // The stack pops its last entry first, so roots and children are pushed in reverse: for
    // children A, B the push order is B, A, and A's whole subtree is visited before B.
    std::vector<GameObject*> stack(scene->GetRootGameObjects().rbegin(), scene->GetRootGameObjects().rend());
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      // Children are pushed further down, so skipping an inactive object skips its whole subtree.
      if (!go->activeInHierarchy()) continue;
      if (go->name == nameOrPath) return go;
      const auto& kids = go->transform()->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Runtime* rt = Runtime::Current();
  if (!rt) return out;
  for (Scene* scene : {rt->activeScene(), rt->survivorScene()}) {
    if (!scene) continue;
    std::vector<GameObject*> stack(scene->GetRootGameObjects().rbegin(), scene->GetRootGameObjects().rend());
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (!go->activeInHierarchy()) continue;
      if (go->tag == tag) out.push_back(go);
      const auto& kids = go->transform()->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
  return out;
}

// With several matches, the active scene wins over the survivors, and hierarchy order decides
// within a scene.
GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// ---- object operations ----

void Destroy(Object* object, float delay) {
  Runtime* rt = Runtime::Current();
  if (!rt || !object || !object->IsAlive()) return;
  if (delay > 0.0f) {
    // The Runtime gets an absolute game time: a delay of 2 at time 10 is due at 12. Zero and
    // negative delays skip this and are requested directly.
    rt->DestroyLater(object, Time::time() + delay);
    return;
  }
  rt->RequestDestroy(object);
}

void DestroyImmediate(Object* object) {
  Runtime* rt = Runtime::Current();
  if (!rt || !object || !object->IsAlive()) return;
  rt->DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
  Runtime* rt = Runtime::Current();
  if (!rt || !object || !object->IsAlive()) return;
  rt->MakeSurvivor(object);
}

namespace detail {
GameObject* InstantiateMapped(const GameObject* original, const Vector3* position,
                              const Quaternion* rotation, Transform* parent, bool worldPositionStays,
                              const Object* find, Object** found) {
  Runtime* rt = Runtime::Current();
  if (!rt || !original || !original->IsAlive()) {
    Log::Error("Instantiate: the object to copy is missing or destroyed");
    return nullptr;
  }
  return rt->InstantiateImpl(original, position, rotation, parent, worldPositionStays, find, found);
}
}  // namespace detail

GameObject* Instantiate(const GameObject* original, const Vector3* position, const Quaternion* rotation,
                        Transform* parent, bool worldPositionStays) {
  // The two nulls mean that no counterpart of an object inside the original is wanted, only the
  // copy.
  return detail::InstantiateMapped(original, position, rotation, parent, worldPositionStays, nullptr, nullptr);
}
GameObject* Instantiate(const GameObject* original) { return Instantiate(original, nullptr, nullptr, nullptr, true); }
GameObject* Instantiate(const GameObject* original, Transform* parent) {
  return Instantiate(original, nullptr, nullptr, parent, false);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Instantiate(original, &position, &rotation, parent, false);
}

}  // namespace platform
