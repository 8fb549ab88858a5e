#pragma once
// Scenes and scene loading.
//
// Three scenes exist at a time: the active game scene, the scene of objects that survive scene
// loads, and the template store (never live: its objects are never active in hierarchy and
// receive no calls). The active scene is rebuilt by the registered scene builder on every load.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/SlotList.h"

namespace platform {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string sceneName, bool isLive) : name_(std::move(sceneName)), live_(isLive) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Objects of a live scene run; the template store is not live, nor a scene still being built.
  bool isLive() const { return live_; }
  // Roots in hierarchy order (creation order unless moved).
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_.items(); }
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class Runtime;
  friend class GameObject;
  friend class Transform;
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
  int RootIndex(const GameObject* go) const;
  struct RootSlot {
    static int& Of(GameObject* go);
  };

  std::string name_;
  bool live_;
  OrderedList<GameObject, RootSlot> roots_;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  // The one place that says how the game scene is built. Called for the first load and every
  // reload; everything it creates lands in the new active scene, which goes live (Awake,
  // OnEnable) once the builder returns.
  static void SetSceneBuilder(Builder builder);
  // Builds the first scene now.
  static void LoadFirstScene();
  // At the end of this frame: destroys the active scene's objects and builds the scene anew.
  // Asking again before it happens, or from the unloading objects' callbacks, is the same reload.
  static void ReloadActiveScene();
  static bool reloadPending();
  static Scene* GetActiveScene();
  static Scene* GetSurvivorScene();
  // Number of completed loads, the first one included.
  static int loadCount();
};

// Templates: object hierarchies built once (by content code) and kept outside every scene,
// found by name. Copy them with Instantiate.
class Templates {
 public:
  // Creates an empty template root; replaces (and destroys) an older template of that name.
  static GameObject* Create(const std::string& name);
  // nullptr (and a warning) when there is none of that name.
  static GameObject* Find(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace platform
