// Fall-off edges met through the physics: an animal's sensor crossing an active edge of the
// main island's fence takes the animal out; inactive edges and posts do nothing to it. Also
// the fence-hiding collider and the island shadow's colours.
#include <gtest/gtest.h>

#include "content/animals/AnimalTemplates.h"
#include "content/islands/Fence.h"
#include "island_fixture.h"
#include "islands/IslandFence.h"
#include "islands/IslandShadow.h"
#include "designdata/LevelData.h"
#include "levelflow/LevelController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"

using namespace game;
using island_test::IslandScene;
using island_test::StillAnimal;
using platform::GameObject;
using platform::Vector3;

namespace {

// An animal as the templates make it, as far as the fence reads it: a kinematic body on the
// animals' layer with its trigger box and the "FallOffCollider" sensor child.
StillAnimal* SensingAnimal(const Vector3& at) {
  GameObject* root = GameObject::Create("Animal");
  root->layer = content::kAnimalLayer;
  root->tag = "Creature";
  root->transform()->position(at);
  root->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{.useGravity = false, .isKinematic = true});
  root->AddComponent<platform::BoxCollider>(
      platform::BoxColliderDef{.center = {0.0f, 0.5f, 0.0f}, .size = Vector3{1.0f}, .isTrigger = true});
  GameObject* sensor = GameObject::Create("FallOffCollider", root->transform());
  sensor->layer = content::kAnimalLayer;
  sensor->transform()->localPosition({0.0f, 0.3f, 0.0f});
  sensor->AddComponent<platform::SphereCollider>(platform::SphereColliderDef{.radius = 0.3f, .isTrigger = true});
  sensor->AddComponent<FallOffCollider>();
  auto* animal = root->AddComponent<StillAnimal>();
  animal->hp = 100;
  animal->fallOffColliderObject = sensor;
  return animal;
}

}  // namespace

TEST(FenceEdgeTest, SensorCrossingAnActiveEdgeMakesTheAnimalFallOff) {
  struct Case {
    const char* what;
    bool edgesOn, sensorOn, fallsOff;
  };
  const Case cases[] = {
      {"battle: edges and sensor on", true, true, true},
      {"roaming: edges off", false, true, false},
      {"sensor off", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IslandScene s;
    s.rt.Step();
    IslandFence* fence = s.island->_islandFence.get();
    ASSERT_NE(fence, nullptr);
    // Well inside the ring, where animals stand and roam.
    StillAnimal* animal = SensingAnimal({0.0f, 0.2f, 3.0f});
    animal->fallOffColliderObject->SetActive(c.sensorOn);
    if (c.edgesOn) fence->OnToggleFallOff(true, 0.0f);
    s.rt.StepFrames(3);
    ASSERT_EQ(animal->_state, BaseAnimal::State::Idling) << "nothing reaches the animal inside the ring";

    // Knocked out across the rim, through the post at the island's forward.
    for (int i = 0; i < 30; ++i) {
      animal->transform()->position({0.0f, 0.2f, 3.0f + 0.12f * static_cast<float>(i)});
      s.rt.Step();
    }
    if (c.fallsOff) {
      EXPECT_EQ(animal->_state, BaseAnimal::State::Dead);
      EXPECT_EQ(animal->hp, 0);
      EXPECT_FALSE(animal->fallOffColliderObject->activeSelf()) << "the sensor switches itself off";
      EXPECT_FALSE(animal->enabled());
    } else {
      EXPECT_EQ(animal->_state, BaseAnimal::State::Idling);
      EXPECT_EQ(animal->hp, 100);
      EXPECT_EQ(animal->fallOffColliderObject->activeSelf(), c.sensorOn);
    }
  }
}

TEST(FenceEdgeTest, FenceColliderHidesOnFencesAndGroundOnly) {
  IslandScene s;
  s.rt.Step();
  GameObject* hider = GameObject::Create("Hider");
  auto* component = hider->AddComponent<FenceCollider>();
  for (const char* tag : {"Water", "Creature", "FallOff", "Untagged"}) {
    GameObject* other = GameObject::Create(tag);
    other->tag = tag;
    component->OnTriggerEnter(other->AddComponent<platform::BoxCollider>());
    EXPECT_TRUE(hider->activeSelf()) << tag;
  }
  for (const char* tag : {"Fence", "Ground"}) {
    hider->SetActive(true);
    GameObject* other = GameObject::Create(tag);
    other->tag = tag;
    component->OnTriggerEnter(other->AddComponent<platform::BoxCollider>());
    EXPECT_FALSE(hider->activeSelf()) << tag;
  }
}

TEST(FenceEdgeTest, ShadowTakesTheBossColourOnBossLevels) {
  const platform::Color plain{0.1f, 0.2f, 0.3f, 0.4f}, boss{0.5f, 0.0f, 0.6f, 0.7f};
  for (bool bossLevel : {false, true}) {
    SCOPED_TRACE(bossLevel ? "boss level" : "plain level");
    GameObject* shadow = nullptr;
    IslandScene s(1.0f, [&] {
      GameObject* lcObject = GameObject::Create("LevelController");
      lcObject->SetActive(false);  // only its level record is read
      auto* lc = lcObject->AddComponent<LevelController>();
      auto level = std::make_shared<LevelData>();
      level->bossPower = bossLevel ? 50.0f : 0.0f;
      lc->levelList = {level};
      LevelController::Instance = lc;
      shadow = GameObject::Create("Shadow");
      shadow->AddComponent<platform::SpriteRenderer>();
      shadow->AddComponent<IslandShadow>();
    });
    s.flow->shadowColor = plain;
    s.flow->bossShadowColor = boss;
    s.rt.Step();
    const platform::Color got = shadow->GetComponent<platform::SpriteRenderer>()->color;
    const platform::Color want = bossLevel ? boss : plain;
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
    LevelController::Instance = nullptr;
  }
}
