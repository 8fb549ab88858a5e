/*
 * Gathers the animals under an island and keeps its stored power and its panel in step with them.
 * For Main and Enemy islands each animal's damage signal is bound to SetIslandPower, which sums
 * the figures again and passes the total to the panel. Code that changes the animal list must call
 * SetIslandPower itself, as the list sends no signal.
 */
#include "islands/IslandBase.h"

#include "animals/BaseAnimal.h"
#include "interface/UIManager.h"
#include "islands/IslandFence.h"
#include "interface/UI_PowerPanel.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"

namespace game {

void IslandBase::GetCurrentAnimalList() {
  animals.clear();
  for (BaseAnimal* animal : GetComponentsInChildren<BaseAnimal>()) animals.emplace_back(animal);
  // The other kinds just hold their animals: no wiring, no panel, and islandPower is left
  // untouched.
  if (type != IslandType::Main && type != IslandType::Enemy) return;

  for (const auto& animal : animals) {
    animal->itsIsland = this;
    // Bound to this island, so the listener goes with it when the island is destroyed first.
    animal->onDamageOrDead.Bind(this, &IslandBase::SetIslandPower);
  }
  if (UIManager::Instance) powerPanel = UIManager::Instance->AddPowerPanel(gameObject(), type == IslandType::Enemy);
  // Comes after the panel is made, so the panel starts with the real sum.
  SetIslandPower();
}

int IslandBase::GetIslandPower() const {
  int sum = 0;
  for (const auto& animal : animals) {
    // Empty refs count as nothing: figures of 3 and 5 with an empty ref between them give 8.
    if (animal) sum += animal->m_power();
  }
  return sum;
}

void IslandBase::SetIslandPower() {
  islandPower = GetIslandPower();
  if (powerPanel) powerPanel->SetPowerPanel(islandPower);
}

const char* IslandBase::IslandTypeName(IslandType t) {
  switch (t) {
    case IslandType::Piece: return "Piece";
    case IslandType::Enemy: return "Enemy";
    case IslandType::Saving: return "Saving";
    case IslandType::Main: return "Main";
    case IslandType::Food: return "Food";
    case IslandType::Coin: return "Coin";
  }
  // Reached only with a value outside the enum, for example one cast from a number.
  return "Piece";
}

void IslandBase::WriteIslandState(platform::Json& out) const {
  out["type"] = IslandTypeName(type);
  out["IslandScale"] = IslandScale;
  out["_islandFence"] = platform::PathOf(_islandFence.get());
  platform::Json list = platform::Json::array();
  for (const auto& animal : animals) list.push_back(platform::PathOf(animal.get()));
  out["animals"] = std::move(list);
  out["powerPanel"] = platform::PathOf(powerPanel.get());
  out["islandPower"] = islandPower;
}

}  // namespace game
