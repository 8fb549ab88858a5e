/*
 * Builds coin chests in two forms: an object placed directly under a parent, and a named template
 * that is looked up again once it exists. Both go through the same helper, which puts the layer,
 * trigger, chest component and model on one object, so a change there alters both.
 */
#include "content/islands/Chests.h"

#include "content/islands/IslandTemplates.h"
#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "islands/CoinChest.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"

namespace content {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

namespace {
// Reaches well past the model's half-width of 0.7, so the trigger is met before the box itself.
constexpr float kChestTriggerRadius = 2.0f;

// A wooden box with a gold band and lock, a little over a unit across.
Transform* BuildChestModel(Transform* parent) {
  using look::Part;
  using look::Shape;
  namespace p = look::palette;
  Transform* chest = look::Pivot(parent, "Chest", Vector3{0.0f, 0.0f, 0.0f});
  Part(chest, "Box", Shape::Box, p::kWood, {0.0f, 0.45f, 0.0f}, {1.4f, 0.9f, 1.0f});
  // The quarter turn about z lays the cylinder's 1.4 length along the box's width. Its centre sits
  // on the box top (0.45 + 0.9 / 2 = 0.9), so the upper half forms a rounded lid.
  Part(chest, "Lid", Shape::Cylinder, p::kWoodLight, {0.0f, 0.9f, 0.0f}, {1.0f, 1.4f, 1.0f}, {0.0f, 0.0f, 90.0f});
  Part(chest, "Band", Shape::Box, p::kGold, {0.0f, 0.6f, 0.0f}, {1.45f, 0.15f, 1.05f});
  Part(chest, "Lock", Shape::Box, p::kGold, {0.0f, 0.6f, 0.52f}, {0.25f, 0.3f, 0.1f});
  return chest;
}

// Makes `go` a chest: collecting it destroys `go`.
game::CoinChest* MakeChest(GameObject* go) {
  go->layer = kIslandPieceLayer;
  go->AddComponent<platform::SphereCollider>(
      platform::SphereColliderDef{.radius = kChestTriggerRadius, .isTrigger = true});
  auto* chest = go->AddComponent<game::CoinChest>();
  chest->chestObj = BuildChestModel(go->transform());
  return chest;
}
}  // namespace

game::CoinChest* BuildCoinChest(Transform* parent) { return MakeChest(GameObject::Create("CoinChest", parent)); }

GameObject* RewardChestTemplate() {
  // Reuses the registered template, so repeated calls do not build a second one under the same
  // name.
  if (platform::Templates::Has(kRewardChestTemplate)) return platform::Templates::Find(kRewardChestTemplate);
  GameObject* root = platform::Templates::Create(kRewardChestTemplate);
  MakeChest(root);
  return root;
}

}  // namespace content
