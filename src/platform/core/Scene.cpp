/*
 * Keeps each scene's root objects in an ordered list and routes the static scene and template
 * calls to the current Runtime, which holds the scenes, the builder and the load state. With no
 * current runtime the setters do nothing and the queries return null, false, zero or an empty
 * list. Templates are simply the root objects of the runtime's template scene, found by walking
 * them and comparing names.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace platform {

int& Scene::RootSlot::Of(GameObject* go) { return go->transform()->siblingIndex_; }

void Scene::AddRoot(GameObject* go, int index) { roots_.Insert(go, index); }

void Scene::RemoveRoot(GameObject* go) { roots_.Erase(go); }

int Scene::RootIndex(const GameObject* go) const { return roots_.Find(go); }

// ---- scene manager ----

void SceneManager::SetSceneBuilder(Builder builder) {
  // With no current runtime the builder is dropped, so a runtime has to exist before this call.
  if (Runtime* rt = Runtime::Current()) rt->builder_ = std::move(builder);
}

void SceneManager::LoadFirstScene() {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  rt->UnloadActiveScene();
  rt->BuildScene();
}

void SceneManager::ReloadActiveScene() {
  // Only raises a flag, so several requests before the runtime acts on it count as one.
  if (Runtime* rt = Runtime::Current()) rt->reloadRequested_ = true;
}

bool SceneManager::reloadPending() {
  Runtime* rt = Runtime::Current();
  return rt && rt->reloadRequested_;
}

Scene* SceneManager::GetActiveScene() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->activeScene() : nullptr;
}

Scene* SceneManager::GetSurvivorScene() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->survivorScene() : nullptr;
}

int SceneManager::loadCount() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->loadCount_ : 0;
}

// ---- templates ----

GameObject* Templates::Create(const std::string& name) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  for (GameObject* old : rt->templateScene()->GetRootGameObjects())
    if (old->name == name) {
      // Destroying a root can change the list being walked, so the loop must end right after it.
      rt->DestroyNow(old);
      break;
    }
  return rt->NewObject(name, rt->templateScene(), nullptr);
}

GameObject* Templates::Find(const std::string& name) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  for (GameObject* t : rt->templateScene()->GetRootGameObjects())
    if (t->name == name) return t;
  // Has gives the same answer without logging, which suits a mere check.
  Log::Warning("No template named \"" + name + "\"");
  return nullptr;
}

bool Templates::Has(const std::string& name) {
  Runtime* rt = Runtime::Current();
  if (!rt) return false;
  for (GameObject* t : rt->templateScene()->GetRootGameObjects())
    if (t->name == name) return true;
  return false;
}

std::vector<std::string> Templates::Names() {
  std::vector<std::string> names;
  if (Runtime* rt = Runtime::Current())
    for (GameObject* t : rt->templateScene()->GetRootGameObjects()) names.push_back(t->name);
  return names;
}

}  // namespace platform
