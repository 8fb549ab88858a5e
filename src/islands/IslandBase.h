#pragma once
// What every island shares: its kind, its size factor, the animals that belong to it (held by
// reference, not owned), its power (the sum of its animals' power figures) and its power panel.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class BaseAnimal;
class IslandFence;
class UI_PowerPanel;

class IslandBase : public platform::Component {
 public:
  enum class IslandType { Piece = 0, Enemy = 1, Saving = 2, Main = 3, Food = 4, Coin = 5 };

  float IslandScale = 1.0f;
  IslandType type = IslandType::Piece;
  platform::Ref<IslandFence> _islandFence;
  std::vector<platform::Ref<BaseAnimal>> animals;  // in the order they joined; may hold empty refs
  platform::Ref<UI_PowerPanel> powerPanel;         // Main and Enemy islands only
  int islandPower = 0;

  // Rebuilds `animals` from the island's own object and its active descendants (hierarchy
  // order); Main and Enemy islands then wire each animal to themselves (itsIsland, power on
  // every hit and death), get a power panel from the HUD and store their power.
  void GetCurrentAnimalList();
  // The sum of the animals' power figures; 0 for none. Nothing is stored.
  int GetIslandPower() const;
  // Stores GetIslandPower() in islandPower and shows it.
  void SetIslandPower();

  static const char* IslandTypeName(IslandType t);
  // Writes the shared fields (kind, scale, animals as paths, power, panel) into `out`.
  void WriteIslandState(platform::Json& out) const;
};

}  // namespace game
