#pragma once
// Template parts of GameObject.h.

namespace platform {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(AttachComponent(std::move(c), Component::TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  if (lookupType_ == Component::TypeOf<T>()) return static_cast<T*>(lookupResult_);
  return FindComponent<T>();
}

template <class T>
T* GameObject::FindComponent() const {
  Component* found = nullptr;
  for (const auto& c : components_)
    if (Component::IsA<T>(c->type_, c.get()) && !c->destroyed_) {
      found = c.get();
      break;
    }
  lookupType_ = Component::TypeOf<T>();
  lookupResult_ = found;
  return static_cast<T*>(found);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  AppendComponents(out);
  return out;
}

template <class T>
void GameObject::AppendComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (Component::IsA<T>(c->type_, c.get()) && !c->destroyed_) out.push_back(static_cast<T*>(c.get()));
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInTree_) return nullptr;  // an inactive object hides its subtree
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    GameObject* go = child->gameObject();
    if (!includeInactive && !go->activeInTree_) continue;
    if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInTree_) continue;
    go->AppendComponents(out);
    const auto& kids = go->transform_->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInTree_) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

namespace detail {
// Copies `original` and reports the copy of each copied object and component.
GameObject* InstantiateMapped(const GameObject* original, const Vector3* position,
                              const Quaternion* rotation, Transform* parent,
                              bool worldPositionStays, const Object* find, Object** found);
}  // namespace detail

template <class T>
T* Instantiate(const T* component, const Vector3& position, const Quaternion& rotation,
               Transform* parent) {
  Object* found = nullptr;
  detail::InstantiateMapped(component->gameObject(), &position, &rotation, parent, false,
                            component, &found);
  return static_cast<T*>(static_cast<Component*>(found));
}

}  // namespace platform
