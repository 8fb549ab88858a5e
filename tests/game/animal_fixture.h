#pragma once
// A level reduced to what an animal reads: the islands' scene (unpaused flow manager, main
// island), the game settings with three sizes, an effect manager whose two templates are tagged
// so their copies can be counted, a HUD without bubble templates (emotes are kept, not drawn),
// and a hand-made animal with a two-child species model.
//
// The animal: agent, obstacle (off), rigid body, trigger box; first child "Base" (local scale
// 1.5) with the base animator ("Idle", "Bounce") and "SpawnTransform" below it; the fall-off
// sensor "FallOff". The model: a root with a capsule and a LOD group; "Body" with the model
// animator and a textured mesh renderer, "OtherForm" with another.
#include <memory>

#include "animals/FXManager.h"
#include "animals/MeleeAnimal.h"
#include "interface/UIManager.h"
#include "island_fixture.h"
#include "levelflow/GameSettings.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace animal_test {

inline constexpr const char* kGoodFxTag = "FxGood";
inline constexpr const char* kEnemyDeadFxTag = "FxEnemyDead";

// 200 hit points and 5 damage: power 25. Reach 2.
inline std::shared_ptr<game::CreatureData> Chicken() {
  auto d = std::make_shared<game::CreatureData>();
  d->creatureName = "Chicken";
  d->maxHp = 200;
  d->attackDamage = 5.0f;
  d->attackRange = 2.0f;
  d->moveSpeed = 1.0f;
  d->knockBack = 1.0f;
  return d;
}

inline platform::AnimatorControllerPtr Controller(std::initializer_list<const char*> states) {
  auto c = std::make_shared<platform::AnimatorController>();
  for (const char* s : states) c->AddState(s, platform::clips::Idle());
  c->AddBool("walk");
  c->AddTrigger("eat");
  return c;
}

inline platform::MeshRenderer* TexturedRenderer(platform::GameObject* go) {
  auto* r = go->AddComponent<platform::MeshRenderer>();
  r->sharedMaterial = platform::Material::Make({1, 1, 1, 1});
  r->sharedMaterial->texture = std::make_shared<platform::Texture>(2, 2);
  return r;
}

inline platform::GameObject* AnimalTemplate(const std::shared_ptr<game::CreatureData>& species) {
  using namespace platform;
  GameObject* root = Templates::Create("TestAnimal");
  root->AddComponent<NavMeshAgent>();
  root->AddComponent<NavMeshObstacle>()->enabled(false);
  root->AddComponent<Rigidbody>()->isKinematic(true);
  root->AddComponent<BoxCollider>()->isTrigger(true);
  GameObject* base = GameObject::Create("Base", root->transform());
  base->transform()->localScale(Vector3(1.5f));
  base->AddComponent<Animator>()->controller = Controller({"Idle", "Bounce"});
  GameObject* spawn = GameObject::Create("SpawnTransform", base->transform());
  GameObject* fallOff = GameObject::Create("FallOff", root->transform());
  GameObject* boss = GameObject::Create("BossFX", root->transform());
  boss->SetActive(false);
  GameObject* smoke = GameObject::Create("SmokeTrail", root->transform());
  smoke->SetActive(false);
  auto* animal = root->AddComponent<game::MeleeAnimal>();
  animal->creatureData = species;
  animal->spawnTransform = spawn->transform();
  animal->fallOffColliderObject = fallOff;
  animal->bossFX = boss;
  animal->smokeTrail = smoke;
  animal->physicMaterial.bounciness = 0.25f;
  return root;
}

inline platform::GameObject* ModelTemplate() {
  using namespace platform;
  GameObject* root = Templates::Create("TestModel");
  root->AddComponent<CapsuleCollider>();
  root->AddComponent<LODGroup>();
  GameObject* body = GameObject::Create("Body", root->transform());
  body->transform()->localScale(Vector3(0.5f));
  body->AddComponent<Animator>()->controller =
      Controller({"Idle", "Jump", "Death", "Spin/Splash", "Fly", "Swim"});
  TexturedRenderer(body);
  GameObject* other = GameObject::Create("OtherForm", root->transform());
  other->transform()->localScale(Vector3(2.0f));
  TexturedRenderer(other);
  return root;
}

inline platform::GameObject* FxTemplate(const char* name) {
  platform::GameObject* fx = platform::Templates::Create(name);
  fx->tag = name;
  return fx;
}

inline int CountFx(const char* tag) {
  return static_cast<int>(platform::GameObject::FindGameObjectsWithTag(tag).size());
}

struct AnimalWorld {
  std::shared_ptr<game::GameSettingsData> settings = std::make_shared<game::GameSettingsData>();
  std::shared_ptr<game::CreatureData> chicken = Chicken();
  game::FXManager* fx = nullptr;
  island_test::IslandScene s;

  AnimalWorld()
      : s(1.0f, [this] {
          settings->sizeScales = {1.0f, 1.5f, 2.0f};
          settings->statusMuliplier = {1.0f, 1.5f, 2.0f};
          settings->passiveGrowthTime = {0.5f, 1.0f, 9.0f};
          auto* gs = platform::GameObject::Create("GameSettings")->AddComponent<game::GameSettings>();
          gs->settingsData = settings;
          fx = platform::GameObject::Create("FXManager")->AddComponent<game::FXManager>();
          fx->datas.spawnGood = FxTemplate(kGoodFxTag);
          fx->datas.enemyDead = FxTemplate(kEnemyDeadFxTag);
          platform::GameObject::Create("HUD")->AddComponent<game::UIManager>();
        }) {
    s.rt.Step();
  }

  // A new animal of `type` at `pos` under `parent`, its model attached.
  game::MeleeAnimal* Spawn(game::BaseAnimal::Type type, const platform::Vector3& pos = {},
                           platform::Transform* parent = nullptr) {
    platform::GameObject* go =
        platform::Instantiate(AnimalTemplate(chicken), pos, platform::Quaternion{1, 0, 0, 0}, parent);
    auto* animal = go->GetComponent<game::MeleeAnimal>();
    animal->type = type;
    platform::GameObject* model = platform::Instantiate(ModelTemplate(), animal->spawnTransform.get());
    animal->SetAnimalTransform(model);
    return animal;
  }
};

}  // namespace animal_test
