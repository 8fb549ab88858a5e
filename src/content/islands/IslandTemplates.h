#pragma once
// The five island templates the map layout copies: neutral piece, floating log (saving),
// food island, coin chest and enemy island. Each is a root carrying an `IslandPiece` with
// children "Inner" (ground disc), "Outer" (rim) and "SpawnParent" (where animals stand).
// Looks are added by an island decorator, if one is installed, after the structure is built.
#include <functional>
#include <string>

#include "islands/IslandBase.h"
#include "platform/core/GameObject.h"

namespace content {

inline constexpr const char* kEmptyIslandTemplate = "NeutralIsland";
inline constexpr const char* kSavingIslandTemplate = "SavingIsland";
inline constexpr const char* kFoodIslandTemplate = "FoodIsland";
inline constexpr const char* kCoinChestTemplate = "CoinChestIsland";
inline constexpr const char* kEnemyIslandTemplate = "EnemyIsland";

// The layer of the pieces' roots, whose trigger spheres answer the main island and other
// islands, never the animals standing on them.
inline constexpr int kIslandPieceLayer = 10;

// Called once per template with its root and kind, to add meshes and effects.
using IslandDecorator = std::function<void(platform::GameObject* root, game::IslandBase::IslandType type)>;
void SetIslandDecorator(IslandDecorator decorator);

// Builds (or rebuilds) the five templates in the template store.
void BuildIslandTemplates();

}  // namespace content
