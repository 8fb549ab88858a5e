/*
 * Runs an animal from component lookup to death by falling, as a state machine held in _state that
 * the commands set and Update acts on each frame. Commands such as FindTarget, MoveToTrack and
 * OnBattleEnd switch the navigation agent and obstacle and store a target or tracker; Update then
 * steers, turns and animates from those fields. Awake has to fetch the components first, and
 * SetAnimalTransform has to supply the model before the model animator or ModelRoot give anything.
 * The fall-off object doubles as a flag: while it is inactive, neither water nor OnFallOff can
 * remove the animal.
 */
#include "animals/BaseAnimal.h"

#include <algorithm>
#include <string>

#include "animals/ContactPoint.h"
#include "animals/EmoteController.h"
#include "animals/FXManager.h"
#include "islands/IslandBase.h"
#include "islands/IslandControl.h"
#include "levelflow/GameSettings.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelScreens.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace game {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

namespace {

// Both speeds are compared with the agent's actual velocity, so an animal moving at 5 plays its
// walk animation but leaves no smoke.
constexpr float kRunSmokeSpeed = 7.0f;
constexpr float kWalkSpeed = 3.0f;
constexpr float kRequestTargetAfter = 3.0f;  // seconds without an attack
constexpr float kChaseReach = 1.25f;         // times the species' attack range
constexpr float kStopDelay = 0.75f;          // added to every timed stop
constexpr float kTurnRate = 3.0f;
constexpr float kBossScale = 1.25f;

// The record stays owned by GameSettings. Null means no settings are loaded, and callers then
// leave the animal's values as they are.
const GameSettingsData* Settings() {
  return GameSettings::Instance ? GameSettings::Instance->settingsData.get() : nullptr;
}

// The per-size entry of a settings list, or null when the record or the entry is missing.
const float* SizeEntry(const std::vector<float> GameSettingsData::*list, BaseCreature::Size size) {
  const GameSettingsData* s = Settings();
  // The enum's number is the list index, so each settings list must be ordered like Size. A list
  // that is too short yields null instead of a read past its end.
  const auto index = static_cast<size_t>(size);
  if (!s || index >= (s->*list).size()) return nullptr;
  return &(s->*list)[index];
}

// With no island manager the game counts as running.
bool IsGamePaused() { return IslandManager::Instance && IslandManager::Instance->isGamePause; }

// Accepts null so that commands also work on an animal that lacks one of the components.
void SetEnabled(platform::Component* c, bool value) {
  if (c) c->enabled(value);
}

}  // namespace

// ---------------------------------------------------------------- creation

void BaseAnimal::Awake() {
  // The order matters further down: SetCollider returns without effect unless _boxCollider has
  // been fetched already.
  ParseData();
  _agent = GetComponent<platform::NavMeshAgent>();
  _rigidBody = GetComponent<platform::Rigidbody>();
  _navObstacle = GetComponent<platform::NavMeshObstacle>();
  _boxCollider = GetComponent<platform::BoxCollider>();
  // This animator sits on the animal's own first child and plays the body motions; the species
  // model's animator is _animator, set later in SetAnimalTransform.
  if (transform()->childCount() > 0)
    _baseAnimator = transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>();
  if (_agent) {
    _agent->speed(m_moveSpeed());
    // Turning speed follows walking speed: a move speed of 3 gives an angular speed of 300.
    _agent->angularSpeed(m_moveSpeed() * 100.0f);
  }
  SetCollider();
  _emoteController = GetComponentInChildren<EmoteController>();
  // One is added when no child carries it, so the emote methods have a controller to call after
  // Awake.
  if (!_emoteController) _emoteController = gameObject()->AddComponent<EmoteController>();
  if (runSmokeTrail) runSmokeTrail->Stop();
  // Starts inactive, which keeps the drowning and fall-off paths closed until FirstHitBoost or
  // ToggleCollider activates it.
  if (fallOffColliderObject) fallOffColliderObject->SetActive(false);
}

// The trigger volume is sized once from the raw reach; later growth scales the whole animal.
void BaseAnimal::SetCollider() {
  if (!_boxCollider) return;
  const float childScale = transform()->childCount() > 0 ? transform()->GetChild(0)->localScale().x : 1.0f;
  // Reach counts in both directions, hence the doubling. A range of 2 with a child scale of 1.5
  // gives an edge of 6, and the centre at height 3 puts the cube's bottom at the animal's origin.
  const float edge = attackRange * 2.0f * childScale;
  _boxCollider->size(Vector3(edge));
  _boxCollider->center(Vector3(0.0f, edge / 2.0f, 0.0f));
}

// Makes the first child of the model root the visible form and hides the others. _animalObject and
// _animator are replaced here, so this must run again whenever the model is swapped, as
// RespawnAlly does.
void BaseAnimal::SetAnimalTransform(GameObject* modelRoot) {
  if (!modelRoot) return;
  if (auto* lod = modelRoot->GetComponent<platform::LODGroup>()) lod->enabled(false);
  if (auto* capsule = modelRoot->GetComponent<platform::CapsuleCollider>()) capsule->material(physicMaterial);
  const auto& children = modelRoot->transform()->children();
  for (size_t i = 0; i < children.size(); ++i) {
    Transform* child = children[i];
    child->localScale(Vector3(1.0f));
    if (i == 0) {
      _animalObject = child->gameObject();
      _animator = child->gameObject()->GetComponent<platform::Animator>();
    } else {
      child->gameObject()->SetActive(false);
    }
  }
  // Follows the loop so that a contact point inside the new model can be found before a default
  // one is created.
  if (attackType == AttackType::Melee) AssignContactPoint();
  SetObjectName();
}

void BaseAnimal::AssignContactPoint() {
  // The search includes inactive objects. Only when it finds nothing is a point created, one unit
  // up and 1.5 ahead of the animal's origin.
  contactPoint = GetComponentInChildren<ContactPoint>(true);
  if (contactPoint) return;
  GameObject* point = GameObject::Create("ContactPoint", transform());
  point->transform()->localPosition(Vector3(0.0f, 1.0f, 1.5f));
  contactPoint = point->AddComponent<ContactPoint>();
}

// Rebuilds the whole name, so a suffix added earlier by SetTypeToEnemy or SetTypeToBoss is lost
// when this runs after them.
void BaseAnimal::SetObjectName() {
  const std::string species = creatureData ? creatureData->creatureName : "";
  gameObject()->name = std::string(TypeName(type)) + "_" + species + "_" + std::to_string(m_power());
}

// Derived from the active model object rather than stored, so it follows a model swap without
// further bookkeeping.
GameObject* BaseAnimal::ModelRoot() const {
  if (!_animalObject) return nullptr;
  Transform* root = _animalObject->transform()->parent();
  return root ? root->gameObject() : nullptr;
}

std::vector<platform::MeshRenderer*> BaseAnimal::ModelRenderers(GameObject* modelRoot, bool includeInactive) {
  if (!modelRoot) return {};
  return modelRoot->GetComponentsInChildren<platform::MeshRenderer>(includeInactive);
}

// ---------------------------------------------------------------- sides

void BaseAnimal::SetTypeToAlly() { type = Type::Ally; }

void BaseAnimal::SetTypeToEnemy() {
  type = Type::Enemy;
  gameObject()->name += "_enemy";
}

// A boss is an enemy with scaled stats, not a type of its own. Call it after SetAnimalTransform,
// since the material pass at the end finds no renderers before a model is set.
void BaseAnimal::SetTypeToBoss(float bosspower) {
  type = Type::Enemy;
  gameObject()->name += "_boss";
  // Two growth steps come before the boss scale and stats. IncreaseSize overwrites the local
  // scale, so growing afterwards would discard the boss factor.
  GetFood(false);
  GetFood(false);
  transform()->localScale(transform()->localScale() * kBossScale);
  // bosspower is a percentage. At 200, p is 2: knockback is multiplied by 1.3, maximum health by
  // 2, and attack damage by 1, so damage only rises above its former value when bosspower exceeds
  // 200.
  const float p = bosspower / 100.0f;
  knockBack = (p * 0.15f + 1.0f) * m_knockBack();
  maxHp = static_cast<int>(p * static_cast<float>(m_maxHp()));
  // Set after the new maximum is stored, so the boss starts from the raised figure.
  m_hp(m_maxHp());
  attackDamage = p * 0.5f * m_attackDamage();
  if (bossFX) bossFX->SetActive(true);

  const platform::MaterialPtr bossMat = IslandManager::Instance ? IslandManager::Instance->bossMat : nullptr;
  if (!bossMat) return;
  for (platform::MeshRenderer* r : ModelRenderers(ModelRoot(), true)) {
    // Each renderer gets its own copy, because the texture differs per part and writing it into
    // the shared boss material would change every user of that material.
    auto material = std::make_shared<platform::Material>(*bossMat);
    material->texture = r->sharedMaterial ? r->sharedMaterial->texture : nullptr;
    r->material(std::move(material));
  }
}

// ---------------------------------------------------------------- per frame

void BaseAnimal::Update() {
  // A pause stops everything below, including the growth, pregnancy and attack timers. Coroutines
  // are started separately and do not pass through this check.
  if (IsGamePaused()) return;
  if (_state == State::Dead || _state == State::Breeding) return;
  PassiveGrowth();

  const float dt = platform::Time::deltaTime();
  platform::NavMeshAgent* agent = _agent.get();
  const float agentSpeed = agent ? glm::length(agent->velocity()) : 0.0f;
  if (runSmokeTrail) {
    const bool running = agentSpeed > kRunSmokeSpeed;
    // The isEmitting checks make Play and Stop happen only when the running condition changes, not
    // on each frame.
    if (running && !runSmokeTrail->isEmitting()) runSmokeTrail->Play();
    else if (!running && runSmokeTrail->isEmitting()) runSmokeTrail->Stop();
  }
  if (pregnantCD > 0.0f) pregnantCD -= dt;
  if ((_state == State::Idling || _state == State::Moving) && agent && agent->enabled() && _animator)
    _animator->SetBool("walk", agentSpeed > kWalkSpeed);
  // The tracker is read again every frame, so moving it redirects an animal that is already
  // running back.
  if (_state == State::RunBack && roamTracker && agent && agent->enabled())
    agent->SetDestination(roamTracker->position());

  // Roaming needs an idle animal with neither an opponent nor an island to face, so it never
  // competes with a battle order.
  if (itsIsland && !_target && !_targetIsland && _state == State::Idling &&
      (itsIsland->type == IslandBase::IslandType::Enemy || itsIsland->type == IslandBase::IslandType::Main)) {
    const double now = platform::Time::time();
    if (now > roamCD) {
      // The next roam is an absolute time: one started at 10 seconds allows another after 13 to
      // 15.
      roamCD = static_cast<float>(now) + platform::Random::Range(3.0f, 5.0f);
      if (IslandControl::Instance) {
        const Vector3 point = IslandControl::Instance->GetSpawnPos(itsIsland->transform());
        // The random time is only the base of the stop delay. With kStopDelay added, the agent is
        // switched off 0.75 to 1.75 seconds later, whether or not the point was reached.
        MoveToTrack(point, platform::Random::Range(0.0f, 1.0f), false);
      }
    }
    // MoveToTrack only places the tracker, and this line does the steering. It falls silent once
    // StopMoveRoutine disables the agent.
    if (roamTracker && agent && agent->enabled()) agent->SetDestination(roamTracker->position());
  }

  // An opponent takes precedence over the island, which is faced only while there is none.
  if (_targetIsland && !_target) LookAtTarget(_targetIsland);
  if (!_target) return;

  attackTimer += dt;
  // Only an attack resets the timer, so the request repeats every frame until then.
  if (attackTimer > kRequestTargetAfter && IslandControl::Instance) {
    if (type == Type::Ally) IslandControl::Instance->FindNewEnemy(this);
    else if (type == Type::Enemy) IslandControl::Instance->FindNewAlly(this);
    // The search may have changed _target, so it is tested again before being dereferenced below.
    if (!_target) return;
  }

  BaseAnimal* opponent = _target.get();
  // Ranged animals skip the chase and just turn towards the opponent.
  if (attackType != AttackType::Range && _state == State::Moving && agent) {
    const bool alive = opponent->m_isAlive();
    if (!alive) {
      agent->enabled(true);
      // A dead opponent is no longer followed: the animal's own position as destination makes it
      // stand where it is.
      agent->SetDestination(transform()->position());
    }
    // The species' own reach: growth scales the animal, not how close it walks.
    atkRange = (creatureData ? creatureData->attackRange : attackRange) * kChaseReach;
    distance = platform::math::Distance(agent->transform()->position(), opponent->transform()->position());
    // With a species range of 2 the limit is 2.5. Farther away the animal walks as an agent;
    // within it, the animal becomes an obstacle that others path around. The obstacle goes off
    // before the agent comes on, so the agent does not have to avoid its own obstacle.
    if (distance > atkRange && alive) {
      if (_navObstacle && _navObstacle->enabled()) {
        _navObstacle->enabled(false);
        agent->enabled(true);
      }
      if (!agent->enabled()) agent->enabled(true);
      agent->SetDestination(opponent->transform()->position());
      LookAtTarget(opponent->transform());
      return;
    }
    if (_navObstacle && !_navObstacle->enabled()) {
      agent->enabled(false);
      _navObstacle->enabled(true);
    }
  }
  LookAtTarget(opponent->transform());
}

// Turns part of the way per call, so it has to be called every frame to complete a turn.
void BaseAnimal::LookAtTarget(Transform* target) {
  if (!target) return;
  const Vector3 dir = platform::math::Normalized(target->position() - transform()->position());
  // Two equal positions give no direction to look along, so the previous direction and rotation
  // are kept.
  if (dir == Vector3(0.0f)) return;
  _direction = dir;
  _lookRotation = platform::math::LookRotation(dir);
  // The factor is a share of the remaining angle: a frame of 0.02 seconds covers 6 percent of it,
  // so the turn slows as it closes in.
  transform()->rotation(
      platform::math::Slerp(transform()->rotation(), _lookRotation, platform::Time::deltaTime() * kTurnRate));
}

// ---------------------------------------------------------------- commands

void BaseAnimal::FindTarget(BaseAnimal* targetAnimal) {
  _targetIsland = nullptr;
  _target = targetAnimal;
  SetEnabled(_navObstacle, false);
  // The agent must be enabled before SetDestination below can take effect, and the obstacle is
  // released before that.
  SetEnabled(_agent, true);
  _state = State::Moving;
  if (_baseAnimator) _baseAnimator->Play("Bounce");
  // A kinematic body ignores forces, so without this the knockback impulses in HitRoutine would
  // not move the animal.
  if (_rigidBody) _rigidBody->isKinematic(false);
  if (targetAnimal && _agent) _agent->SetDestination(targetAnimal->transform()->position());
}

void BaseAnimal::SetLookToOpponentIsland(Transform* islandTransform, float duration) {
  // Stored before the animator check, so the facing target is set even when the jump and the emote
  // are skipped.
  _targetIsland = islandTransform;
  if (!_animator) {  // the model is gone: the main island drops the missing entry
    if (IslandControl::Instance) IslandControl::Instance->CleanAnimalList();
    return;
  }
  _animator->Play("Jump");
  ShowEmote_Alert(duration);
}

// Ends the fight but keeps the agent's enabled state. Update then leads the animal to roamTracker
// while the agent is on, at one and a half times its speed until SetIdle or StopMoveRoutine
// restores the normal one.
void BaseAnimal::OnBattleEnd() {
  if (fallOffColliderObject) fallOffColliderObject->SetActive(false);
  if (_rigidBody) _rigidBody->isKinematic(true);
  _target = nullptr;
  _state = State::RunBack;
  if (_agent) _agent->speed(m_moveSpeed() * 1.5f);
  // Stopped, it keeps its place and resumes there when next started.
  if (skillRoutine.IsRunning()) StopCoroutine(skillRoutine);
}

void BaseAnimal::SetIdle() {
  if (_baseAnimator) _baseAnimator->Play("Idle");
  SetEnabled(_agent, false);
  _state = State::Idling;
  if (_agent) _agent->speed(m_moveSpeed());
}

void BaseAnimal::OnSetNullTarget() { _state = State::Idling; }

// The walk is limited by time, not by arrival: a time of 1 stops it after 1.75 seconds.
void BaseAnimal::MoveTo(const Vector3& pos, float time) {
  if (_rigidBody) _rigidBody->isKinematic(false);
  SetEnabled(_agent, true);
  if (_agent) _agent->SetDestination(pos);
  StopMove(time, false);
}

void BaseAnimal::MoveToTrack(const Vector3& pos, float time, bool isUseDistance) {
  if (!roamTracker) {
    // The tracker hangs beside the animal, under the same parent. As a child it would move along
    // with the animal and could never be reached.
    GameObject* tracker = GameObject::Create(gameObject()->name + "_tracker", transform()->parent());
    roamTracker = tracker->transform();
  }
  SetEnabled(_navObstacle, false);
  roamTracker->position(pos);
  if (_rigidBody) _rigidBody->isKinematic(true);
  SetEnabled(_agent, true);
  // With isUseDistance set no stop is scheduled, so the caller has to end the move itself.
  if (!isUseDistance) StopMove(time, false);
}

void BaseAnimal::OnDestroy() {
  // Destroying the animal would not take the tracker with it, since it is not a child.
  if (roamTracker) platform::Destroy(roamTracker->gameObject());
}

// Each call starts its own timer and cancels no earlier one, so the first to run out stops the
// agent.
void BaseAnimal::StopMove(float time, bool /*isRoam*/) { StartCoroutine(StopMoveRoutine(time)); }

platform::Coroutine BaseAnimal::StopMoveRoutine(float time) {
  co_await platform::WaitForSeconds{time + kStopDelay};
  // The agent may have been disabled during the wait, and a disabled agent cannot be told to stop.
  if (_agent && _agent->enabled()) _agent->isStopped(true);
  if (_animator) _animator->SetBool("walk", false);
  if (_agent) {
    _agent->speed(m_moveSpeed());
    _agent->enabled(false);
  }
  // The obstacle comes on only after the agent is off, for the same reason as in Update's chase.
  SetEnabled(_navObstacle, true);
}

void BaseAnimal::Swim() {
  if (!_animator) return;
  _animator->Play("Fly");
  _animator->Play("Swim");
}

void BaseAnimal::ToggleCollider(bool isActive) {
  // Cancels a toggle still waiting, so of two calls within a tenth of a second only the later one
  // applies.
  if (toggleCollider) StopCoroutine(toggleCollider);
  toggleCollider = StartCoroutine(ToggleColliderRoutine(isActive));
}

platform::Coroutine BaseAnimal::ToggleColliderRoutine(bool isActive) {
  co_await platform::WaitForSeconds{0.1f};
  // The trigger volume and the fall-off object switch together here, so activating the collider
  // also makes the animal able to fall.
  SetEnabled(_boxCollider, isActive);
  if (fallOffColliderObject) fallOffColliderObject->SetActive(isActive);
}

// ---------------------------------------------------------------- contacts

void BaseAnimal::OnTriggerEnter(platform::Collider* other) {
  GameObject* go = other ? other->gameObject() : nullptr;
  if (!go) return;
  if (go->CompareTag("Water")) {
    // Rescue animals float in the water; only an animal thrown off in battle drowns.
    if (CompareTag("helpCreature") || !fallOffColliderObject || !fallOffColliderObject->activeSelf()) return;
    // The effect is played through FXManager at the animal's position because the animal itself is
    // destroyed just below.
    if (FXManager::Instance) {
      if (type == Type::Ally) FXManager::Instance->PlaySpawnGood(transform()->position(), 1.0f, nullptr);
      else FXManager::Instance->PlayEnemyDead(transform()->position(), 1.0f);
    }
    HideEmote();
    platform::Destroy(gameObject());
  } else if (go->CompareTag("IslandArea")) {
    isStay = true;
    // A count is kept because areas overlap: entering two gives 2, and leaving one still leaves 1.
    ++stayCount;
  }
}

void BaseAnimal::OnTriggerExit(platform::Collider* other) {
  GameObject* go = other ? other->gameObject() : nullptr;
  if (!go || !go->CompareTag("IslandArea")) return;
  isStay = false;
  --stayCount;
  // Island areas overlap; only leaving the last one takes the animal off its island.
  if (stayCount < 1) platform::Log::Note("Out of Island");
}

// Death by going over the edge. Unlike Dead, it applies no impulse and does not invoke
// onDamageOrDead; gravity alone carries the body down.
void BaseAnimal::OnFallOff() {
  if (!fallOffColliderObject || !fallOffColliderObject->activeSelf()) return;
  _state = State::Dead;
  hp = 0;
  if (_animator) {
    _animator->SetBool("walk", false);
    _animator->Play("Spin/Splash");
  }
  SetEnabled(_boxCollider, false);
  _target = nullptr;
  // Reported after state, health and target are updated, so the island sees an animal that is
  // already dead.
  if (itsIsland && IslandControl::Instance) IslandControl::Instance->OnAnimalDie(this);
  if (smokeTrail) smokeTrail->SetActive(true);
  SetEnabled(_navObstacle, false);
  // Agent and obstacle go off before the body is released, so navigation no longer holds its
  // position against gravity.
  SetEnabled(_agent, false);
  if (_rigidBody) {
    _rigidBody->isKinematic(false);
    _rigidBody->useGravity(true);
    _rigidBody->constraints(platform::RigidbodyConstraints::None);
    _rigidBody->drag(0.0f);
  }
  // Without its capsule the body falls through the ground.
  if (GameObject* root = ModelRoot()) SetEnabled(root->GetComponent<platform::CapsuleCollider>(), false);
  // Stops the per-frame updates; RespawnAlly is what enables the component again.
  enabled(false);
}

// ---------------------------------------------------------------- growth

void BaseAnimal::GetFood(bool isHideEffect) {
  // Size rises first, so the multiplier is the one for the new size. At L the size stays but the L
  // multiplier is applied once more; PassiveGrowth returns at L before it gets here.
  IncreaseSize();
  if (const float* multiplier = SizeEntry(&GameSettingsData::statusMuliplier, size)) IncreaseStatus(*multiplier);
  if (!isHideEffect && FXManager::Instance)
    FXManager::Instance->PlaySpawnGood(transform()->position(), transform()->localScale().z, transform()->parent());
}

void BaseAnimal::IncreaseSize() {
  if (size < Size::L) size = static_cast<Size>(static_cast<int>(size) + 1);
  // The scale is set outright, not multiplied, so any extra factor has to be applied after this
  // call.
  if (const float* scale = SizeEntry(&GameSettingsData::sizeScales, size)) transform()->localScale(Vector3(*scale));
}

void BaseAnimal::PassiveGrowth() {
  if (Screens().isTutorialOn() || _state != State::Idling) return;
  // Growth is limited to animals whose island is the IslandControl instance itself.
  if (!itsIsland || !IslandControl::Instance || itsIsland.get() != IslandControl::Instance.get()) return;
  if (hp <= 0) {
    StopAllCoroutines();
    return;
  }
  // A running pregnancy countdown holds the growth timer where it is; it continues afterwards
  // without losing time.
  if (type != Type::Ally || size == Size::L || pregnantCD > 0.0f) return;
  passiveGrowthTimer += platform::Time::deltaTime();
  // The timer is never reset: the thresholds are cumulative.
  const GameSettingsData* s = Settings();
  if (!s || s->passiveGrowthTime.empty()) return;
  // A list shorter than the number of sizes reuses its last entry. With thresholds of 60 and 150,
  // the first step comes after 60 seconds and the second 90 seconds later.
  const size_t index = std::min(static_cast<size_t>(size), s->passiveGrowthTime.size() - 1);
  if (passiveGrowthTimer > s->passiveGrowthTime[index]) GetFood(false);
}

// ---------------------------------------------------------------- emotes

void BaseAnimal::ShowEmote_Save(float duration) {
  // The duration is passed on unchanged here and in ShowEmote_Mate, zero included; the default
  // below is not applied.
  if (_emoteController) _emoteController->ShowEmote(transform(), EmoteController::Emote::Save, duration);
}

// Zero or a negative duration means _emoteDuration, so ShowEmote_Get(0) shows for 2 seconds unless
// that field was changed. Alert and Heart follow the same rule.
void BaseAnimal::ShowEmote_Get(float duration) {
  if (_emoteController)
    _emoteController->ShowEmote(transform(), EmoteController::Emote::Get, duration > 0.0f ? duration : _emoteDuration);
}

void BaseAnimal::ShowEmote_Alert(float duration) {
  if (_emoteController)
    _emoteController->ShowEmote(transform(), EmoteController::Emote::Alert,
                                duration > 0.0f ? duration : _emoteDuration);
}

void BaseAnimal::ShowEmote_Heart(float duration) {
  if (_emoteController)
    _emoteController->ShowEmote(transform(), EmoteController::Emote::Heart,
                                duration > 0.0f ? duration : _emoteDuration);
}

void BaseAnimal::ShowEmote_Mate(float duration) {
  if (_emoteController) _emoteController->ShowEmote(transform(), EmoteController::Emote::Mate, duration);
}

void BaseAnimal::ShowEmote_Born() {
  if (_emoteController) _emoteController->ShowEmote(transform(), EmoteController::Emote::Born, _emoteDuration);
}

void BaseAnimal::HideEmote() {
  if (_emoteController) _emoteController->HideEmote();
}

// ---------------------------------------------------------------- snapshot

const char* BaseAnimal::TypeName(Type t) {
  switch (t) {
    case Type::Unknown: return "Unknown";
    case Type::Ally: return "Ally";
    case Type::Enemy: return "Enemy";
  }
  // Reached only by a value outside the enum, such as one cast from a number. Leaving out a
  // default label lets compilers warn when a new enumerator has no name here.
  return "Unknown";
}

const char* BaseAnimal::StateName(State s) {
  switch (s) {
    case State::Idling: return "Idling";
    case State::Moving: return "Moving";
    case State::Wandering: return "Wandering";
    case State::Fighting: return "Fighting";
    case State::Dead: return "Dead";
    case State::NeedHelp: return "NeedHelp";
    case State::LookTo: return "LookTo";
    case State::Breeding: return "Breeding";
    case State::RunBack: return "RunBack";
    case State::Skill: return "Skill";
  }
  // An unlisted value is written as idle, so it cannot be told from a real idle state in the
  // output.
  return "Idling";
}

// Adds this class's fields to what the base wrote into the same object. References are written
// through PathOf and enums by name, so the output holds no raw pointers or bare state numbers.
void BaseAnimal::WriteState(platform::Json& out) const {
  BaseCreature::WriteState(out);
  using platform::PathOf;
  out["type"] = TypeName(type);
  out["state"] = StateName(_state);
  out["itsIsland"] = PathOf(itsIsland.get());
  out["_target"] = PathOf(_target.get());
  out["_targetIsland"] = PathOf(_targetIsland.get());
  out["_animalObject"] = PathOf(_animalObject.get());
  out["roamTracker"] = PathOf(roamTracker.get());
  out["contactPoint"] = PathOf(contactPoint.get());
  out["roamCD"] = roamCD;
  out["attackTimer"] = attackTimer;
  out["pregnantCD"] = pregnantCD;
  out["passiveGrowthTimer"] = passiveGrowthTimer;
  out["isStay"] = isStay;
  out["stayCount"] = stayCount;
  out["isBoost"] = isBoost;
  out["knockBackCounter"] = knockBackCounter;
  out["distance"] = distance;
  out["atkRange"] = atkRange;
  out["skillRoutine"] = skillRoutine.IsRunning() ? platform::Json("running") : platform::Json(nullptr);
  out["_attackCooldown"] = _attackCooldown;
  out["rDir"] = platform::Json::array({rDir.x, rDir.y, rDir.z});
  // The skill is built once; it runs in battle, waits where it was stopped, or has ended.
  out["Skill"] = !Skill ? platform::Json(nullptr)
                 : Skill.IsDone() ? platform::Json("ended")
                 : Skill.IsRunning() ? platform::Json("running")
                                     : platform::Json("stopped");
}

}  // namespace game
