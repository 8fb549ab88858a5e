#include "content/islands/Fence.h"

#include "content/animals/AnimalTemplates.h"
#include "content/look/World.h"
#include "islands/IslandBase.h"
#include "islands/IslandFence.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace content {

using game::IslandBase;
using platform::GameObject;
using platform::Vector3;

namespace {

// The fence builds its ring at fence_offset x s + 1 + radius from the centre, radius being
// (fence_offset x s + 10) x s / 2: 5s + 1 + fence_offset x (s + s^2 / 2). A piece's grass ends
// at 5s and its sand at 5s + 0.5, so the offset that sets the ring mid-rim depends on the scale.
// Each template takes the one for the middle of the scales the map gives that kind of island.
// Over the rest of the range the ring moves at most 0.2 out past the sand (the smallest pieces)
// and under a tenth of the radius onto the grass (the largest enemy islands), with the places
// animals are put (up to 4.5 x s out) still inside it.
float MidRimOffset(float scale) { return (0.25f - 1.0f) / (scale + scale * scale * 0.5f); }

struct FencePlacement {
  bool fenced = true;
  float offset = 0.0f;
  float height = 0.0f;  // the top of the sand, where the posts stand
};

FencePlacement PlacementFor(IslandBase::IslandType type) {
  using Type = IslandBase::IslandType;
  switch (type) {
    case Type::Piece: return {.offset = MidRimOffset(0.5f), .height = 0.05f};  // scales 0.25 to 0.75
    case Type::Enemy: return {.offset = MidRimOffset(1.5f), .height = 0.05f};  // 0.85 to 3, bosses 2 to 2.25
    case Type::Food:
    case Type::Coin: return {.offset = MidRimOffset(1.0f), .height = 0.05f};
    // The main island's sand reaches 5.625 at scale 1 and widens with it: -0.3 sets the ring
    // on its outer edge at the start (5.55) and keeps it on the rim as the island grows to 2
    // (9.8 against grass to 10), just inside the grass beyond that.
    case Type::Main: return {.offset = -0.3f, .height = 0.17f};
    // A floating log has no rim to fence.
    case Type::Saving: return {.fenced = false};
  }
  return {};
}

void SetUpFenceLayers() {
  for (int layer = 0; layer < platform::Physics::kLayerCount; ++layer) {
    platform::Physics::IgnoreLayerCollision(kFencePostLayer, layer);
    platform::Physics::IgnoreLayerCollision(kFenceEdgeLayer, layer, layer != kAnimalLayer);
  }
}

}  // namespace

void BuildFenceTemplate() {
  SetUpFenceLayers();
  GameObject* post = platform::Templates::Create(kFencePostTemplate);
  post->tag = "Fence";
  post->layer = kFencePostLayer;
  // The fall-off edge comes first: the fence switches every post's first child. It stands
  // across the rim, a little outward, wide enough that neighbouring edges close the ring even
  // on the smallest islands, and off until a battle.
  GameObject* edge = GameObject::Create("FallOff", post->transform());
  edge->tag = "FallOff";
  edge->layer = kFenceEdgeLayer;
  edge->AddComponent<platform::BoxCollider>(
      platform::BoxColliderDef{.center = {0.0f, 0.5f, 0.15f}, .size = {1.2f, 1.0f, 0.6f}, .isTrigger = true});
  edge->SetActive(false);
  look::BuildFencePost(post->transform());
  post->AddComponent<platform::BoxCollider>(platform::BoxColliderDef{.center = {0.0f, 0.33f, 0.0f}, .size = {0.2f, 0.66f, 0.2f}});
}

game::IslandFence* AddIslandFence(GameObject* root, IslandBase* island) {
  const FencePlacement placement = PlacementFor(island ? island->type : IslandBase::IslandType::Piece);
  GameObject* node = GameObject::Create("Fence", root->transform());
  node->transform()->localPosition({0.0f, placement.height, 0.0f});
  auto* fence = node->AddComponent<game::IslandFence>();
  if (placement.fenced) fence->island = island;
  fence->fence_offset = placement.offset;
  return fence;
}

}  // namespace content
