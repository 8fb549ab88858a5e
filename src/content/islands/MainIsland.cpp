#include "content/islands/MainIsland.h"

#include "content/islands/Fence.h"
#include "content/look/IslandLooks.h"
#include "content/look/World.h"
#include "islands/IslandControl.h"
#include "content/islands/IslandTemplates.h"
#include "islands/IslandFence.h"
#include "islands/IslandGround.h"
#include "islands/IslandSaveCollider.h"
#include "islands/JoystickPlayerExample.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace content {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

namespace {
// Moves a look child under a scaling pivot, so the island's resizing of the pivot leaves the
// mesh's own proportions alone.
void PutUnder(Transform* island, const char* child, const char* newName, Transform* pivot) {
  if (Transform* t = island->Find(child)) {
    t->gameObject()->name = newName;
    t->SetParent(pivot, false);
  }
}

GameObject* Volume(Transform* parent, const char* name, float radius) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<platform::SphereCollider>(platform::SphereColliderDef{.radius = radius, .isTrigger = true});
  return go;
}

// Radii at IslandScale 1 (the grass disc's radius is kIslandLookRadius); they sit under the
// ground pivot, so they grow with the island. The pick-up sphere (8 x the target size) reaches
// a piece first; the rescue sphere meets a log or a stranded animal's spot before the edge
// volume does, so a carrier is rescued rather than absorbed; the centre volume marks a gliding
// piece for removal once it is well inside.
constexpr float kEdgeRadius = look::kIslandLookRadius;
constexpr float kRescueRadius = look::kIslandLookRadius + 2.0f;
constexpr float kPieceHitRadius = 1.0f;
}  // namespace

GameObject* BuildMainIslandTemplate() {
  GameObject* root = platform::Templates::Create(kMainIslandTemplate);
  root->tag = "MainIsland";
  Transform* t = root->transform();

  look::IslandLookDef def;
  def.radius = look::kIslandLookRadius;
  def.kind = look::IslandLook::Main;
  def.trees = 1;
  def.bushes = 2;
  def.rocks = 1;
  def.flowers = 4;
  def.seed = 7;
  look::DressIsland(root, def);

  Transform* inner = GameObject::Create("inner", t)->transform();
  Transform* outer = GameObject::Create("outer", t)->transform();
  PutUnder(t, "inner", "Grass", inner);  // Find returns the first "inner": the look's disc
  PutUnder(t, "outer", "Sand", outer);
  PutUnder(t, "Underside", "Underside", outer);

  auto* control = root->AddComponent<game::IslandControl>();
  control->type = game::IslandBase::IslandType::Main;
  control->IslandScale = 1.0f;
  control->inner = inner;
  control->outer = outer;
  control->_islandFence = AddIslandFence(root, control);
  control->AnimalGroup = GameObject::Create("AnimalGroup", t)->transform();
  control->spawnParent = GameObject::Create("SpawnParent", t)->transform();
  control->environmentGroup = GameObject::Create("EnvironmentGroup", t)->transform();
  GameObject::Create("CenterPoint", t);

  // Floats on the water plane and stays upright; the mover sets its position directly.
  auto* body = root->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{
      .useGravity = false,
      .constraints = platform::RigidbodyConstraints::FreezePositionY | platform::RigidbodyConstraints::FreezeRotation,
  });
  control->_rigidBody = body;
  root->AddComponent<game::JoystickPlayerExample>()->rb = body;
  // Sized by the island when it starts and after every absorption.
  control->_sphereCollider = root->AddComponent<platform::SphereCollider>(
      platform::SphereColliderDef{.radius = 8.0f, .isTrigger = true});

  // Under the ground pivot, so the walkable area grows with the island.
  GameObject* area = GameObject::Create("IslandArea", inner);
  area->tag = "IslandArea";
  area->AddComponent<platform::SphereCollider>(
      platform::SphereColliderDef{.radius = look::kIslandLookRadius, .isTrigger = true});

  // Met by pieces only (their layer ignores the animals'); the rescue sphere meets animals too.
  for (auto [tag, radius] : {std::pair{"MainIsland", kEdgeRadius}, std::pair{"MainIslandCollider", kEdgeRadius},
                             std::pair{"MainIslandPieceHit", kPieceHitRadius}}) {
    GameObject* volume = Volume(inner, tag, radius);
    volume->tag = tag;
    volume->layer = kIslandPieceLayer;
  }
  Volume(inner, "RescueSphere", kRescueRadius)->AddComponent<game::IslandSaveCollider>();

  if (Transform* grass = inner->Find("Grass")) {
    auto* ground = grass->gameObject()->AddComponent<game::IslandGround>();
    ground->_plane = grass->gameObject()->GetComponent<platform::MeshRenderer>();
    control->_islandGround = ground;
  }

  GameObject* wake = GameObject::Create("Wake", t);
  wake->transform()->localPosition({0.0f, 0.05f, 0.0f});
  auto* trail = wake->AddComponent<platform::TrailRenderer>();
  // A wake a little narrower than the island, fading out behind it; it widens with the island.
  trail->startWidth = look::kIslandLookRadius * 1.1f;
  trail->endWidth = 1.0f;
  trail->startColor = platform::Color{1.0f, 1.0f, 1.0f, 0.28f};
  trail->endColor = platform::Color{1.0f, 1.0f, 1.0f, 0.0f};
  control->island_trail = trail;
  return root;
}

}  // namespace content
