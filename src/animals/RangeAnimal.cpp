/*
 * Runs a shooting animal by measured distance, checked in each unpaused Update, not by contact.
 * While Moving, the agent is sent toward the target; within attackRange the animal switches to
 * Fighting and keeps calling OnAttack, and once out of reach it goes back to Moving. An attack
 * plays the animation and starts a coroutine that fires the projectile a little later. A separate
 * looping coroutine lowers `attackSpeed` for a burst and then puts it back.
 */
#include "animals/RangeAnimal.h"

#include <string>

#include "animals/Bullet.h"
#include "animals/FXManager.h"
#include "levelflow/IslandManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshot.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"

namespace game {

namespace {

constexpr float kFireDelay = 0.1f;    // times the attack interval: the throw before the shot
constexpr float kRapidFire = 15.0f;   // the burst divides the attack interval by this
constexpr float kBurstTime = 1.0f, kBurstRest = 10.0f;
constexpr float kChargeScale = 3.0f;

std::string PositionText(const platform::Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

void RangeAnimal::Awake() {
  BaseAnimal::Awake();
  Skill = OwlSkill();
}

void RangeAnimal::Update() {
  BaseAnimal::Update();
  // The base update has already run by now, so this test holds back only the chasing and shooting
  // below.
  if (IslandManager::Instance && IslandManager::Instance->isGamePause) return;
  if (!_target || _state == State::Dead || _state == State::Breeding) return;
  BaseAnimal* opponent = _target.get();
  platform::NavMeshAgent* agent = _agent.get();
  if (_state == State::Moving && agent) {
    // The obstacle goes off before the agent comes on, so this step never has both enabled
    // together.
    if (_navObstacle && _navObstacle->enabled()) {
      _navObstacle->enabled(false);
      agent->enabled(true);
    }
    // Set again on each pass because the opponent can move.
    agent->SetDestination(opponent->transform()->position());
    if (testDebug)
      platform::Log::Note(PositionText(agent->transform()->position()) + " : " +
                          PositionText(opponent->transform()->position()));
  }
  distance = platform::math::Distance(transform()->position(), opponent->transform()->position());
  if (distance <= attackRange) {
    // The agent is stopped only on the change into Fighting, while OnAttack below is called on
    // every pass within reach. A distance equal to attackRange counts as within reach.
    if (_state != State::Fighting) {
      _state = State::Fighting;
      if (agent && agent->enabled()) agent->isStopped(true);
    }
    OnAttack();
  } else if (_state == State::Fighting) {
    _state = State::Moving;
    if (agent) {
      agent->enabled(true);
      // Reads the flag back, so the stop is lifted only if the agent really came on.
      if (agent->enabled()) agent->isStopped(false);
    }
  }
}

void RangeAnimal::OnAttackAction() {
  // Returns before the animation, so an animal without a projectile does not play a throw.
  if (!bullet) {
    platform::Log::Warning("no Bullet");
    return;
  }
  if (_animator) _animator->SetTrigger("eat");
  StartCoroutine(FireRoutine());
}

platform::Coroutine RangeAnimal::FireRoutine() {
  co_await platform::WaitForSeconds{m_attackSpeed() * kFireDelay};
  // Target and projectile are tested again after the wait; if either is gone the shot is dropped,
  // though the animation has started.
  if (!_target || !bullet) co_return;
  const platform::Vector3 at = firingPoint ? firingPoint->position() : transform()->position();
  Bullet* shot = platform::Instantiate(bullet.get(), at, platform::kQuaternionIdentity, nullptr);
  if (shot) shot->SetBullet(_target->transform(), this);
}

platform::Coroutine RangeAnimal::OwlSkill() {
  // Read once, before the loop, so bursts do not compound: a base of 1.5 gives 1.5 / 15 = 0.1 in
  // each of them.
  const float base = m_attackSpeed();
  co_await platform::WaitForSeconds{platform::Random::Range(2.0f, 5.0f)};
  for (;;) {
    if (FXManager::Instance) FXManager::Instance->PlaySkill(transform()->position(), kChargeScale, transform());
    attackSpeed = base / kRapidFire;
    co_await platform::WaitForSeconds{kBurstTime};
    attackSpeed = base;
    // Together with the random wait below, 12 to 15 s pass between the end of one burst and the
    // next.
    co_await platform::WaitForSeconds{kBurstRest};
    co_await platform::WaitForSeconds{platform::Random::Range(2.0f, 5.0f)};
  }
}

void RangeAnimal::WriteState(platform::Json& out) const {
  BaseAnimal::WriteState(out);
  out["testDebug"] = testDebug;
  out["firingPoint"] = platform::PathOf(firingPoint.get());
}

}  // namespace game
