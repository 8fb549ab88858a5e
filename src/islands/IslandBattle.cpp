// The main island's battle: opening, targets, deaths, the after-battle sequence, the loss and
// the revival.
#include "animals/BaseAnimal.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "platform/core/Log.h"

namespace game {

void IslandControl::OnHitEnemyIslandSequence(IslandPiece* enemyIsland) {
  if (!enemyIsland) return;
  targetIsland = enemyIsland;
  platform::Log::Note("Battle with " + enemyIsland->gameObject()->name);
}
platform::Coroutine IslandControl::HitEnemyIslandRoutine(IslandPiece*) { co_return; }
void IslandControl::StartBattle(IslandPiece*) {}
BaseAnimal* IslandControl::GetNearest(BaseAnimal*, const std::vector<platform::Ref<BaseAnimal>>&) const {
  return nullptr;
}
void IslandControl::Retarget() {}
platform::Coroutine IslandControl::SeekTargetOnNull(BaseAnimal*) { co_return; }
void IslandControl::OnAnimalDie(BaseAnimal*) {}
platform::Coroutine IslandControl::BattleEndWin() { co_return; }
platform::Coroutine IslandControl::_Respawn(bool) { co_return; }
void IslandControl::Respawn() {}
platform::Coroutine IslandControl::ReviveAllAnimals() { co_return; }

}  // namespace game
