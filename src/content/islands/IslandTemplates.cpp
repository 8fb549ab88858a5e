#include "content/islands/IslandTemplates.h"

#include "content/islands/Fence.h"
#include "content/islands/Wander.h"
#include "content/look/IslandLooks.h"
#include "islands/IslandFence.h"
#include "islands/IslandPiece.h"
#include "islands/IslandSave.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TrailRenderer.h"

namespace content {

using game::IslandBase;
using platform::GameObject;

namespace {
IslandDecorator& Decorator() {
  static IslandDecorator decorator;
  return decorator;
}

template <class Piece = game::IslandPiece>
GameObject* BuildIsland(const char* name, IslandBase::IslandType type, const char* tag) {
  GameObject* root = platform::Templates::Create(name);
  root->tag = tag;
  root->layer = kIslandPieceLayer;
  auto* piece = root->AddComponent<Piece>();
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
  return root;
}
}  // namespace

void SetIslandDecorator(IslandDecorator decorator) { Decorator() = std::move(decorator); }

void BuildIslandTemplates() {
  BuildFenceTemplate();
  using Type = IslandBase::IslandType;
  GameObject* neutral = BuildIsland(kEmptyIslandTemplate, Type::Piece, "IslandPiece");
  // The log is itself the rescue record of its stranded animal.
  GameObject* saving = BuildIsland<game::IslandSave>(kSavingIslandTemplate, Type::Saving, "helpCreature");
  GameObject* food = BuildIsland(kFoodIslandTemplate, Type::Food, "IslandPiece");
  GameObject::Create("Food", food->transform())->tag = "Food";
  GameObject* coin = BuildIsland(kCoinChestTemplate, Type::Coin, "IslandPiece");
  GameObject::Create("CoinChest", coin->transform());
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
    AddIslandWander(enemy, piece);
  }

  if (const IslandDecorator& decorate = Decorator()) {
    decorate(neutral, Type::Piece);
    decorate(saving, Type::Saving);
    decorate(food, Type::Food);
    decorate(coin, Type::Coin);
    decorate(enemy, Type::Enemy);
  }
}

}  // namespace content
