#pragma once
// What every island shares: its kind and its size factor. The animal list, power and power
// panel come with the main island.
#include "platform/core/Component.h"

namespace game {

class IslandBase : public platform::Component {
 public:
  enum class IslandType { Piece = 0, Enemy = 1, Saving = 2, Main = 3, Food = 4, Coin = 5 };

  float IslandScale = 1.0f;
  IslandType type = IslandType::Piece;

  static const char* IslandTypeName(IslandType t);
};

}  // namespace game
