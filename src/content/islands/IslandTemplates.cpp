#include "content/islands/IslandTemplates.h"

#include "content/islands/Chests.h"
#include "content/islands/Fence.h"
#include "content/islands/Wander.h"
#include "content/look/IslandLooks.h"
#include "islands/IslandFence.h"
#include "islands/IslandGround.h"
#include "islands/IslandPiece.h"
#include "islands/IslandSave.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace content {

using game::IslandBase;
using platform::GameObject;

namespace {
IslandDecorator& Decorator() {
  static IslandDecorator decorator;
  return decorator;
}

constexpr float kLogTriggerRadius = 2.5f;

// A piece under an enemy island sinks to a small patch and comes back when it leaves.
constexpr float kShrunkScale = 0.3f;
constexpr float kShrinkSeconds = 0.45f;

platform::AnimationClipPtr ScaleClip(const char* name, float from, float to) {
  auto clip = std::make_shared<platform::AnimationClip>();
  clip->name = name;
  clip->length = kShrinkSeconds;
  clip->loop = false;
  if (from != to) {
    platform::AnimationTrack& track = clip->Add(platform::TrackProperty::Scale);
    track.x = platform::AnimationCurve::EaseInOut(0.0f, from, kShrinkSeconds, to);
    track.y = track.x;
    track.z = track.x;
  }
  return clip;
}

std::shared_ptr<platform::AnimatorController> ShrinkController() {
  static const std::shared_ptr<platform::AnimatorController> controller = [] {
    auto c = std::make_shared<platform::AnimatorController>();
    c->name = "IslandShrink";
    // The resting state drives nothing, so the body keeps whatever scale it is given.
    c->AddState("Rest", ScaleClip("Rest", 1.0f, 1.0f));
    c->AddState("IslandShrink", ScaleClip("IslandShrink", 1.0f, kShrunkScale));
    c->AddState("IslandExpand", ScaleClip("IslandExpand", kShrunkScale, 1.0f));
    return c;
  }();
  return controller;
}

// The piece's first child: everything that shrinks under an enemy island hangs below it.
void GatherUnderBody(GameObject* root) {
  platform::Transform* body = root->transform()->GetChild(0);
  std::vector<platform::Transform*> rest(root->transform()->children().begin() + 1,
                                         root->transform()->children().end());
  for (platform::Transform* child : rest) child->SetParent(body, false);
}

// The grass disc the looks put under the ground pivot fades between the island colours.
void AddGround(GameObject* root) {
  auto* piece = root->GetComponent<game::IslandPiece>();
  platform::Transform* grass = piece && piece->inner ? piece->inner->Find("Grass") : nullptr;
  if (!grass) return;
  auto* ground = grass->gameObject()->AddComponent<game::IslandGround>();
  ground->_plane = grass->gameObject()->GetComponent<platform::MeshRenderer>();
}

// A small trigger at a spot or an item, met by the main island's volumes only.
void AddSpotVolume(GameObject* go, float radius) {
  go->layer = kIslandPieceLayer;
  go->AddComponent<platform::SphereCollider>(platform::SphereColliderDef{.radius = radius, .isTrigger = true});
}

template <class Piece = game::IslandPiece>
GameObject* BuildIsland(const char* name, IslandBase::IslandType type, const char* tag) {
  GameObject* root = platform::Templates::Create(name);
  root->tag = tag;
  root->layer = kIslandPieceLayer;
  auto* piece = root->AddComponent<Piece>();
  GameObject::Create("Body", root->transform())->AddComponent<platform::Animator>()->controller = ShrinkController();
  piece->type = type;
  piece->inner = GameObject::Create("Inner", root->transform())->transform();
  piece->outer = GameObject::Create("Outer", root->transform())->transform();
  GameObject* spawn = GameObject::Create("SpawnParent", root->transform());
  piece->spawnParent = spawn->transform();
  // Decorations are generated under it when the piece starts; the piece's node keeps scale 1.
  piece->envGroup = GameObject::Create("EnvGroup", root->transform())->transform();
  piece->_islandFence = AddIslandFence(root, piece);
  // The piece's trigger sphere, sized by the piece when it starts.
  piece->_sphereCollider = root->AddComponent<platform::SphereCollider>(platform::SphereColliderDef{.isTrigger = true});
  piece->islandCollider = piece->_sphereCollider.get();
  return root;
}
}  // namespace

void SetIslandDecorator(IslandDecorator decorator) { Decorator() = std::move(decorator); }

void BuildIslandTemplates() {
  BuildFenceTemplate();
  using Type = IslandBase::IslandType;
  GameObject* neutral = BuildIsland(kEmptyIslandTemplate, Type::Piece, "IslandPiece");
  // The rescue sphere finds a stranded animal's record by this volume of its spot.
  AddSpotVolume(neutral->GetComponent<game::IslandPiece>()->spawnParent->gameObject(), 1.0f);
  // The log is itself the rescue record of its stranded animal.
  GameObject* saving = BuildIsland<game::IslandSave>(kSavingIslandTemplate, Type::Saving, "helpCreature");
  // A record skips the piece's start-up, so the log's trigger keeps this size: about the log.
  saving->GetComponent<game::IslandSave>()->_sphereCollider->radius(kLogTriggerRadius);
  GameObject* food = BuildIsland(kFoodIslandTemplate, Type::Food, "IslandPiece");
  GameObject* foodItem = GameObject::Create("Food", food->transform());
  foodItem->tag = "Food";
  AddSpotVolume(foodItem, 1.5f);
  GameObject* coin = BuildIsland(kCoinChestTemplate, Type::Coin, "IslandPiece");
  BuildCoinChest(coin->transform());
  GameObject* enemy = BuildIsland(kEnemyIslandTemplate, Type::Enemy, "EnemyIsland");
  {
    auto* piece = enemy->GetComponent<game::IslandPiece>();
    // The animals on it count this as their island's area; it grows with the ground disc.
    GameObject* area = GameObject::Create("IslandArea", piece->inner.get());
    area->tag = "IslandArea";
    area->AddComponent<platform::SphereCollider>(
        platform::SphereColliderDef{.radius = look::kIslandLookRadius, .isTrigger = true});
    // Enemy islands wander, so they leave a wake.
    piece->island_trail = GameObject::Create("Wake", enemy->transform())->AddComponent<platform::TrailRenderer>();
    piece->island_trail->startColor = platform::Color{1.0f, 1.0f, 1.0f, 0.3f};
    // Pieces under it shrink while this covers them; a little inside the island's trigger,
    // so docking is the trigger's business.
    GameObject* hider = GameObject::Create("EnemyIslandHideHitter", piece->inner.get());
    hider->tag = "EnemyIslandHideHitter";
    AddSpotVolume(hider, look::kIslandLookRadius * 0.9f);
    // Contacts between two pieces need a body on one of them; the island moves itself.
    enemy->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{.useGravity = false, .isKinematic = true});
    AddIslandWander(enemy, piece);
  }

  if (const IslandDecorator& decorate = Decorator()) {
    decorate(neutral, Type::Piece);
    decorate(saving, Type::Saving);
    decorate(food, Type::Food);
    decorate(coin, Type::Coin);
    decorate(enemy, Type::Enemy);
  }
  for (GameObject* root : {neutral, saving, food, coin, enemy}) {
    AddGround(root);
    GatherUnderBody(root);
  }
}

}  // namespace content
