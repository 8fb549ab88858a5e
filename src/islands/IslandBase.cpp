#include "islands/IslandBase.h"

namespace game {

const char* IslandBase::IslandTypeName(IslandType t) {
  switch (t) {
    case IslandType::Piece: return "Piece";
    case IslandType::Enemy: return "Enemy";
    case IslandType::Saving: return "Saving";
    case IslandType::Main: return "Main";
    case IslandType::Food: return "Food";
    case IslandType::Coin: return "Coin";
  }
  return "Piece";
}

}  // namespace game
