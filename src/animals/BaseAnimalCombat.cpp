// Attacks, damage, knockback, smashes and deaths of every animal.
#include <algorithm>
#include <string>

#include "animals/BaseAnimal.h"
#include "islands/IslandControl.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::Vector3;

namespace {

constexpr float kAttackJitter = 0.4f;     // seconds, drawn at each attack
// An attack interval of 2 seconds makes a normal hit land 0.8 seconds after TakeDamage.
constexpr float kHitDelay = 0.4f;         // times the struck animal's attack interval
constexpr float kFullKnockbackBoost = 1.25f;
constexpr int kFullKnockbackCounter = 99;  // makes the next knockback a strong one
// The first hit has a 15 percent chance of being strong and the fourth 60 percent; from the
// seventh on it is certain, unless knockbackCount forces it sooner.
constexpr float kStrongChanceStep = 0.15f;  // per hit since the last strong knockback
constexpr float kThrowLift = 0.25f;

void SetOn(platform::Component* c, bool value) {
  if (c) c->enabled(value);
}

// Whole-number ratio of a to b, 0 when b is 0.
int WholeRatio(int a, int b) { return b == 0 ? 0 : a / b; }

}  // namespace

float BaseAnimal::SizeResistance() const {
  const CombatSettingsData& c = CombatSettings();
  switch (size) {
    case Size::L: return c.L_SizeResistance;
    case Size::M: return c.M_SizeResistance;
    default: return 1.0f;
  }
}

// Meant to be called repeatedly, as calls inside the interval do nothing.
void BaseAnimal::OnAttack() {
  if (!_target || !_target->m_isAlive()) return;
  const float now = static_cast<float>(platform::Time::time());
  if (now > _attackCooldown + m_attackSpeed()) {
    // Restarting the timer also stops Update from asking the island for another opponent.
    attackTimer = 0.0f;
    // The jitter lengthens the wait. With an interval of 1.5, an attack at 10 seconds that draws
    // 0.3 stores 10.3, so the next can come after 11.8.
    _attackCooldown = now + platform::Random::Range(0.0f, kAttackJitter);
    OnAttackAction();
  }
}

void BaseAnimal::TakeDamage(int damage, BaseAnimal* attacker, bool isFullKB) {
  if (_state == State::Dead || !attacker) return;
  // Taken now, pointing away from the attacker, because the attacker may have moved or be gone
  // when the delayed hit lands.
  const Vector3 dir = transform()->position() - attacker->transform()->position();
  StartCoroutine(HitRoutine(damage, platform::Ref<BaseAnimal>(attacker), isFullKB, dir));
}

platform::Coroutine BaseAnimal::HitRoutine(int damage, platform::Ref<BaseAnimal> attacker, bool isFullKB,
                                           Vector3 dir) {
  // A full-knockback hit lands at once, while others wait.
  if (!isFullKB) co_await platform::WaitForSeconds{kHitDelay * m_attackSpeed()};
  const CombatSettingsData& c = CombatSettings();
  float force = c.knockbackForce;
  const float resistance = SizeResistance();
  // Another hit may have killed the animal during the wait; this one then drops out along with any
  // still pending.
  if (hp <= 0) {
    StopAllCoroutines();
    co_return;
  }
  hp = std::max(hp - damage, 0);
  onDamageOrDead.Invoke();
  // Stored before the smash test because Dead throws the body along rDir.
  rDir = dir;
  if (isFullKB) {
    knockBackCounter = kFullKnockbackCounter;
    force *= kFullKnockbackBoost;
  }
  if (IsSmash()) {
    if (fallOffColliderObject) fallOffColliderObject->SetActive(false);
    // Without its capsule the body falls through the ground.
    if (platform::GameObject* root = ModelRoot()) SetOn(root->GetComponent<platform::CapsuleCollider>(), false);
    Dead();
    co_return;
  }
  // The damage stands even if the attacker no longer exists; only the knockback needs its figures.
  if (BaseAnimal* from = attacker.get()) {
    const float r = platform::Random::Range(0.0f, 1.0f);
    ++knockBackCounter;
    if (from->isBoost) {  // a boosted attacker's first hit always throws hard
      knockBackCounter = c.knockbackCount;
      if (from->_agent) from->_agent->speed(from->m_moveSpeed());
      from->isBoost = false;
    }
    const int q = WholeRatio(hp, m_maxHp());
    // Resistance shortens the push. For a wounded animal at S the factor is 2 - 1 = 1, so the
    // attacker's knockback applies in full; a resistance of 1.4 would leave 0.6 of it.
    const Vector3 push = platform::math::Normalized(dir) * from->m_knockBack() *
                         (2.0f - resistance - 0.25f * static_cast<float>(q));
    const bool strong = r < static_cast<float>(knockBackCounter) * kStrongChanceStep ||
                        knockBackCounter >= c.knockbackCount;
    if (_rigidBody)
      _rigidBody->AddForce(push * (strong ? force : c.normalKnockbackForce), platform::ForceMode::Impulse);
    // A strong throw starts the build-up of chance over again.
    if (strong) knockBackCounter = 0;
  }
  if (hp <= 0) {
    // Cancels the other hits still waiting on this animal before it dies.
    StopAllCoroutines();
    Dead();
  }
}

bool BaseAnimal::IsSmash() {
  const CombatSettingsData& c = CombatSettings();
  const int maxHpNow = m_maxHp();
  // The whole-number quotient is 1 only when no health is left: with a maximum of 100, 40 left
  // gives 60 / 100 = 0, and 0 left gives 1. A surviving animal is therefore never smashed, and at
  // S a fatal hit smashes with smashRate percent.
  const int q = WholeRatio(maxHpNow - hp, maxHpNow);
  const float chance = c.smashRate * static_cast<float>(q) * (2.0f - SizeResistance());
  return platform::Random::Range(0.0f, 100.0f) < chance;
}

void BaseAnimal::Dead() {
  // Set first, since TakeDamage turns away hits on a dead animal.
  _state = State::Dead;
  hp = 0;
  if (_animator) {
    _animator->SetBool("walk", false);
    _animator->Play("Death");
  }
  if (_rigidBody) _rigidBody->isKinematic(true);
  SetOn(_boxCollider, false);
  _target = nullptr;
  if (onDamageOrDead.listenerCount() == 0) platform::Log::Note("NoEvent on dead" + gameObject()->name);
  // After a fatal hit, listeners are called a second time, as HitRoutine already invoked them for
  // the damage. They have to cope with both calls.
  onDamageOrDead.Invoke();
  if (itsIsland && IslandControl::Instance) IslandControl::Instance->OnAnimalDie(this);
  // Releases the body that was made kinematic above, so the throw has to come after it.
  TestDead(rDir, CombatSettings().smashForce);
  if (smokeTrail) smokeTrail->SetActive(true);
  enabled(false);
}

void BaseAnimal::TestDead(const Vector3& dir, float rate) {
  Vector3 d = platform::math::Normalized(dir);
  // Flattened after normalizing, so a steep direction throws less far. A dir of (3, 4, 0) becomes
  // (0.6, 0, 0); with the lift and a rate of 10 the impulse is (6, 2.5, 0).
  d.y = 0.0f;
  SetOn(_navObstacle, false);
  SetOn(_agent, false);
  if (_rigidBody) {
    // Saved once per life: a second throw before the respawn would otherwise record the released
    // settings as the normal ones.
    if (!_bodyBeforeThrow.saved)
      _bodyBeforeThrow = {true, _rigidBody->useGravity(), _rigidBody->drag(), _rigidBody->constraints()};
    _rigidBody->isKinematic(false);
    _rigidBody->useGravity(true);
    _rigidBody->constraints(platform::RigidbodyConstraints::None);
    _rigidBody->drag(0.0f);
    _rigidBody->AddForce((Vector3(0.0f, 1.0f, 0.0f) * kThrowLift + d) * rate, platform::ForceMode::Impulse);
  }
  enabled(false);
}

void BaseAnimal::RespawnAlly(const Vector3& spawnPos) {
  if (_animalObject) platform::Destroy(_animalObject.get());
  platform::GameObject* form = creatureData ? creatureData->allyForm.get() : nullptr;
  if (form && spawnTransform) {
    platform::GameObject* copy =
        platform::Instantiate(form, spawnPos, platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), spawnTransform.get());
    copy->transform()->localPosition(Vector3(0.0f));
    copy->transform()->localRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // Points _animalObject and _animator at the new copy in place of the destroyed model.
    SetAnimalTransform(copy);
  }
  ParseData();
  // Back to the body it had before the throw, standing still.
  if (_rigidBody && _bodyBeforeThrow.saved) {
    // Clears the speed left over from the throw, which would otherwise carry the revived animal
    // on.
    _rigidBody->velocity(Vector3(0.0f));
    _rigidBody->useGravity(_bodyBeforeThrow.useGravity);
    _rigidBody->drag(_bodyBeforeThrow.drag);
    _rigidBody->constraints(_bodyBeforeThrow.constraints);
    // Lets the next throw record the settings afresh.
    _bodyBeforeThrow.saved = false;
  }
  _state = State::Idling;
  // The agent stays off until a command such as FindTarget or MoveToTrack turns it on.
  SetOn(_agent, false);
  ShowEmote_Get(_emoteDuration);
  // Comes last, so Update resumes only once model, body and state are back in place.
  enabled(true);
}

}  // namespace game
