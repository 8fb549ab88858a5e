/*
 * Runs a close-combat animal from trigger contacts plus one looping skill coroutine. Touching the
 * opponent's hit box stops the agent and enters Fighting, lasting contact keeps calling OnAttack,
 * and losing contact hands movement back to the agent. A bite deals its damage at once and leaves
 * the hit effect to a short coroutine. The skill loop runs beside this and shares `_state` and
 * `_target` with the contact handlers.
 */
#include "animals/MeleeAnimal.h"

#include "animals/ContactPoint.h"
#include "animals/FXManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshot.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {

constexpr float kHitEffectDelay = 0.15f;
constexpr float kSkillReach = 1.5f;  // times the species' raw attack range
// In seconds. The fixed waits of one strike add up to 0.5 + 0.15 + 0.25 + 10 = 10.9, and a random
// 2 to 5 follows before the next range check.
constexpr float kChargeTime = 0.5f, kShockwaveTime = 0.15f, kActiveTime = 0.25f, kSkillRest = 10.0f;
constexpr float kChargeScale = 3.0f, kShockwaveScale = 1.5f;

}  // namespace

void MeleeAnimal::Awake() {
  BaseAnimal::Awake();
  Skill = MeleeSkill();
}

// Compares the collider's direct parent with the target, so the hit box must sit exactly one level
// below the animal.
bool MeleeAnimal::IsOpponentHitBox(platform::Collider* other) const {
  if (!other || !_target) return false;
  platform::GameObject* go = other->gameObject();
  platform::Transform* parent = go->transform()->parent();
  return go->CompareTag("CreatureHitBox") && parent && parent == _target->transform();
}

void MeleeAnimal::OnTriggerEnter(platform::Collider* other) {
  BaseAnimal::OnTriggerEnter(other);
  if (_state == State::Dead || !IsOpponentHitBox(other)) return;
  if (_animator) _animator->SetBool("walk", false);
  _state = State::Fighting;
  if (platform::NavMeshAgent* agent = _agent.get()) {
    // The stop goes only to an enabled agent, so it has to come before the disable. OnTriggerExit
    // undoes the two in reverse order.
    if (agent->enabled()) agent->isStopped(true);
    agent->enabled(false);
  }
}

void MeleeAnimal::OnTriggerStay(platform::Collider* other) {
  if (_state == State::Dead || !IsOpponentHitBox(other)) return;
  OnAttack();
}

void MeleeAnimal::OnTriggerExit(platform::Collider* other) {
  BaseAnimal::OnTriggerExit(other);
  if (_state == State::Dead || !IsOpponentHitBox(other)) return;
  _state = State::Moving;
  if (platform::NavMeshAgent* agent = _agent.get()) {
    agent->enabled(true);
    agent->isStopped(false);
  }
}

void MeleeAnimal::OnAttackAction() {
  if (_animator) _animator->SetTrigger("eat");
  // The damage is cut to a whole number, so 7.9 hits for 7.
  if (_target) _target->TakeDamage(static_cast<int>(m_attackDamage()), this, false);
  StartCoroutine(HitEffectRoutine());
}

platform::Coroutine MeleeAnimal::HitEffectRoutine() {
  co_await platform::WaitForSeconds{kHitEffectDelay};
  // Checked after the wait, because either object can be gone by then.
  if (!contactPoint || !FXManager::Instance) co_return;
  const platform::Vector3 at = contactPoint->transform()->position();
  if (type == Type::Enemy) FXManager::Instance->PlayEnemyAttackHit(at);
  else FXManager::Instance->PlayAttackHit(at);
}

platform::Coroutine MeleeAnimal::MeleeSkill() {
  co_await platform::WaitForSeconds{platform::Random::Range(2.0f, 5.0f)};
  for (;;) {
    if (!_target) co_return;  // no opponent: the strike is over for good
    // Read again on each pass, so a changed range counts. With an attackRange of 2 the strike
    // starts below 3 units; at exactly 3 it still waits.
    const float reach = attackRange * kSkillReach;
    if (platform::math::Distance(transform()->position(), _target->transform()->position()) >= reach) {
      // Polls once per frame, and the loop's start then tests again that the target exists.
      co_await platform::NextFrame{};
      continue;
    }
    if (FXManager::Instance) FXManager::Instance->PlaySkill(transform()->position(), kChargeScale, transform());
    _state = State::Skill;
    co_await platform::WaitForSeconds{kChargeTime};
    if (FXManager::Instance)
      FXManager::Instance->PlaySkillShockwave(transform()->position(), kShockwaveScale, transform());
    co_await platform::WaitForSeconds{kShockwaveTime};
    // Opens the window in which the box can touch opponents; it closes again after 0.25 s.
    if (skillBox) skillBox->enabled(true);
    // The animal may have died during the 0.65 s since the charge began, and Dead must survive
    // because the contact handlers test for it.
    if (_state != State::Dead) _state = State::Fighting;
    co_await platform::WaitForSeconds{kActiveTime};
    if (skillBox) skillBox->enabled(false);
    co_await platform::WaitForSeconds{kSkillRest};
    co_await platform::WaitForSeconds{platform::Random::Range(2.0f, 5.0f)};
  }
}

void MeleeAnimal::WriteState(platform::Json& out) const {
  BaseAnimal::WriteState(out);
  out["skillBox"] = platform::PathOf(skillBox.get());
  out["skillBoxOn"] = skillBox && skillBox->enabled();
}

}  // namespace game
