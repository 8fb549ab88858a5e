#include "content/islands/IslandTemplates.h"

#include "islands/IslandPiece.h"
#include "platform/core/Scene.h"

namespace content {

using game::IslandBase;
using platform::GameObject;

namespace {
IslandDecorator& Decorator() {
  static IslandDecorator decorator;
  return decorator;
}

GameObject* BuildIsland(const char* name, IslandBase::IslandType type, const char* tag) {
  GameObject* root = platform::Templates::Create(name);
  root->tag = tag;
  auto* piece = root->AddComponent<game::IslandPiece>();
  piece->type = type;
  piece->inner = GameObject::Create("Inner", root->transform())->transform();
  piece->outer = GameObject::Create("Outer", root->transform())->transform();
  GameObject* spawn = GameObject::Create("SpawnParent", root->transform());
  piece->spawnParent = spawn->transform();
  return root;
}
}  // namespace

void SetIslandDecorator(IslandDecorator decorator) { Decorator() = std::move(decorator); }

void BuildIslandTemplates() {
  using Type = IslandBase::IslandType;
  GameObject* neutral = BuildIsland(kEmptyIslandTemplate, Type::Piece, "IslandPiece");
  // The log is itself the rescue spot of its stranded animal.
  GameObject* saving = BuildIsland(kSavingIslandTemplate, Type::Saving, "helpCreature");
  GameObject* food = BuildIsland(kFoodIslandTemplate, Type::Food, "IslandPiece");
  GameObject::Create("Food", food->transform())->tag = "Food";
  GameObject* coin = BuildIsland(kCoinChestTemplate, Type::Coin, "IslandPiece");
  GameObject::Create("CoinChest", coin->transform());
  GameObject* enemy = BuildIsland(kEnemyIslandTemplate, Type::Enemy, "EnemyIsland");

  if (const IslandDecorator& decorate = Decorator()) {
    decorate(neutral, Type::Piece);
    decorate(saving, Type::Saving);
    decorate(food, Type::Food);
    decorate(coin, Type::Coin);
    decorate(enemy, Type::Enemy);
  }
}

}  // namespace content
