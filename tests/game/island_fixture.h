#pragma once
// A level scene reduced to what the islands read: a flow manager holding the pause flag and the
// absorb size (inactive, so it prepares no start screen), the main island copied from its
// template, a joystick and animals that keep still (their own behaviour is not under test).
#include <memory>

#include "animals/BaseAnimal.h"
#include "content/islands/IslandTemplates.h"
#include "content/islands/MainIsland.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "islands/JoystickPlayerExample.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"

namespace island_test {

class StillAnimal : public game::BaseAnimal {
 public:
  void Awake() override {}
  void Start() override {}
  void Update() override {}
  void OnTriggerEnter(platform::Collider*) override {}
  void OnTriggerExit(platform::Collider*) override {}
};

// An animal under `parent` at `pos` with a power figure of hp / 10 + damage.
inline StillAnimal* AddAnimal(platform::Transform* parent, const platform::Vector3& pos, int hp = 100,
                              float damage = 5.0f) {
  auto* go = platform::GameObject::Create("Animal", parent);
  go->transform()->position(pos);
  auto* a = go->AddComponent<StillAnimal>();
  a->hp = hp;
  a->attackDamage = damage;
  return a;
}

struct IslandScene {
  platform::Runtime rt;
  game::IslandManager* flow = nullptr;
  game::IslandControl* island = nullptr;
  game::JoystickPlayerExample* mover = nullptr;

  // `scale`: the main island's IslandScale before it starts. `build` adds more to the scene.
  explicit IslandScene(float scale = 1.0f, const std::function<void()>& build = {}) {
    platform::Input::SetScriptedAxes(std::nullopt);
    content::BuildMainIslandTemplate();
    content::BuildIslandTemplates();
    platform::SceneManager::SetSceneBuilder([this, scale, build] {
      platform::GameObject* flowObject = platform::GameObject::Create("IslandManager");
      flowObject->SetActive(false);
      flow = flowObject->AddComponent<game::IslandManager>();
      auto* stick = platform::GameObject::Create("Joystick")->AddComponent<platform::Joystick>();
      platform::GameObject* main = platform::Instantiate(platform::Templates::Find(content::kMainIslandTemplate));
      island = main->GetComponent<game::IslandControl>();
      island->IslandScale = scale;
      mover = main->GetComponent<game::JoystickPlayerExample>();
      mover->variableJoystick = stick;
      if (build) build();
    });
    platform::SceneManager::LoadFirstScene();
    game::IslandManager::Instance = flow;
    flow->isGamePause = false;
  }
  ~IslandScene() { platform::Input::SetScriptedAxes(std::nullopt); }

  game::IslandPiece* Piece(const char* templateName, const platform::Vector3& pos) {
    return platform::Instantiate(platform::Templates::Find(templateName), pos, platform::Quaternion{1, 0, 0, 0})
        ->GetComponent<game::IslandPiece>();
  }
};

}  // namespace island_test
