// Attacks, damage, knockback, smashes and deaths of every animal.
#include "animals/BaseAnimal.h"

namespace game {

void BaseAnimal::OnAttack() {}
void BaseAnimal::TakeDamage(int, BaseAnimal*, bool) {}
bool BaseAnimal::IsSmash() { return false; }
void BaseAnimal::Dead() {}
void BaseAnimal::TestDead(const platform::Vector3&, float) {}
void BaseAnimal::RespawnAlly(const platform::Vector3&) {}

}  // namespace game
