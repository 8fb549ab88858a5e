// The first-hit boost at a battle's start and the tap boost's effect on an animal.
#include "animals/BaseAnimal.h"
#include "platform/navigation/NavMeshAgent.h"

namespace game {

namespace {
constexpr float kFirstHitSpeed = 1.35f;
constexpr float kCombatBoost = 1.25f;
}  // namespace

void BaseAnimal::FirstHitBoost() {
  isBoost = true;
  if (_agent) _agent->speed(m_moveSpeed() * kFirstHitSpeed);
  // From now on the animal can be thrown off the island's edge.
  if (fallOffColliderObject) fallOffColliderObject->SetActive(true);
  if (skillRoutine) StopCoroutine(skillRoutine);
  // The skill resumes where it last stopped.
  if (Skill) skillRoutine = StartCoroutine(Skill);
}

void BaseAnimal::InitBooster() {
  preBoost_atkSpd = m_attackSpeed();
  preBoost_moveSpd = m_moveSpeed();
  preBoost_atkDamage = m_attackDamage();
}

void BaseAnimal::CombatBoost(bool isActive) {
  // One that joined the island after the battle started (a newborn) has nothing captured:
  // it takes its own figures now rather than zeros.
  if (preBoost_atkSpd == 0.0f && preBoost_atkDamage == 0.0f && preBoost_moveSpd == 0.0f) InitBooster();
  if (_boostAura) _boostAura->SetActive(isActive);
  if (_boostBuffFX) _boostBuffFX->SetActive(isActive);
  if (isActive) {
    attackDamage = preBoost_atkDamage * kCombatBoost;
    // The attack interval: a boosted animal also hits less often.
    attackSpeed = preBoost_atkSpd * kCombatBoost;
  } else {
    attackSpeed = preBoost_atkSpd;
    attackDamage = preBoost_atkDamage;
  }
  if (_agent) _agent->speed(m_moveSpeed());
}

}  // namespace game
