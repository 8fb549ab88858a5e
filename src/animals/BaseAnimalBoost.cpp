// The first-hit boost at a battle's start and the tap boost's effect on an animal.
#include "animals/BaseAnimal.h"

namespace game {

void BaseAnimal::FirstHitBoost() {}
void BaseAnimal::InitBooster() {}
void BaseAnimal::CombatBoost(bool) {}

}  // namespace game
