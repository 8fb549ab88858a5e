#pragma once
// Coin chests: the one a coin-chest island carries and the reward chest a won battle places.
#include "platform/core/GameObject.h"

namespace game {
class CoinChest;
}

namespace content {

inline constexpr const char* kRewardChestTemplate = "RewardChest";

// A chest (object "CoinChest": trigger met by the main island's volumes, model "Chest") under
// `parent`.
game::CoinChest* BuildCoinChest(platform::Transform* parent);
// The reward chest template, built on first use in the current runtime.
platform::GameObject* RewardChestTemplate();

}  // namespace content
