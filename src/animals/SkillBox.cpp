/*
 * Deals the area skill's damage when an opposing animal enters the trigger volume, then plays a
 * hit effect on it. The caster supplies the side and the damage, so a box without one does
 * nothing.
 */
#include "animals/SkillBox.h"

#include "animals/BaseAnimal.h"
#include "animals/FXManager.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {

// True only for an Ally and an Enemy, in either order; two animals of the same type never match.
bool Opposed(BaseAnimal::Type a, BaseAnimal::Type b) {
  using T = BaseAnimal::Type;
  return (a == T::Ally && b == T::Enemy) || (a == T::Enemy && b == T::Ally);
}

}  // namespace

void SkillBox::OnTriggerEnter(platform::Collider* other) {
  BaseAnimal* from = caster.get();
  if (!other || !from || !other->gameObject()->CompareTag("Creature")) return;
  auto* animal = other->gameObject()->GetComponent<BaseAnimal>();
  if (!animal || animal == from || !Opposed(animal->type, from->type)) return;
  // The cut to a whole number comes before the doubling: 7.9 becomes 7 and then 14, not 15.
  animal->TakeDamage(static_cast<int>(from->m_attackDamage()) * 2, from, true);
  if (FXManager::Instance) FXManager::Instance->PlayAttackHit(animal->transform()->position());
}

void SkillBox::WriteState(platform::Json& out) const { out["caster"] = platform::PathOf(caster.get()); }

}  // namespace game
