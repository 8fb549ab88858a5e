#pragma once
// The behaviour of every animal: its side, its state, its set-up from a species record and a
// species model, and its per-frame life: roaming on its island, running back after a battle,
// chasing an opponent, turning, and its contacts with water, island areas and the edge.
//
// An animal object carries, besides this component: a navigation agent, a navigation obstacle,
// a rigid body, a box collider (its trigger volume), a first child with the base animator
// ("Idle", "Bounce"), `spawnTransform` (parent of the species model), the fall-off sensor
// child and the effect objects below. The species model's first child carries the model
// animator ("walk", "eat", "Jump", "Death", "Spin/Splash", "Fly", "Swim").
#include <string>
#include <vector>

#include "animals/BaseCreature.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
class Animator;
class BoxCollider;
class MeshRenderer;
class NavMeshAgent;
class NavMeshObstacle;
class ParticleSystem;
class Rigidbody;
}  // namespace platform

namespace game {

class ContactPoint;
class EmoteController;
class IslandBase;

class BaseAnimal : public BaseCreature {
 public:
  enum class Type { Unknown = 0, Ally = 1, Enemy = 2 };
  enum class State {
    Idling = 0, Moving = 1, Wandering = 2, Fighting = 3, Dead = 4,
    NeedHelp = 5, LookTo = 6, Breeding = 7, RunBack = 8, Skill = 9
  };

  Type type = Type::Unknown;
  platform::Ref<ContactPoint> contactPoint;
  platform::Ref<EmoteController> _emoteController;
  float pregnantCD = 0.0f;
  platform::Ref<platform::Transform> spawnTransform;
  platform::Ref<platform::ParticleSystem> runSmokeTrail;
  platform::Ref<platform::GameObject> bossFX;
  platform::Ref<platform::GameObject> waterRippleFX;
  State _state = State::Idling;
  platform::Ref<platform::NavMeshAgent> _agent;
  platform::Ref<platform::Rigidbody> _rigidBody;
  platform::Ref<platform::Animator> _baseAnimator;
  platform::Ref<platform::NavMeshObstacle> _navObstacle;
  platform::Ref<platform::BoxCollider> _boxCollider;
  platform::Event<> onDamageOrDead;
  platform::Ref<IslandBase> itsIsland;
  platform::Ref<platform::GameObject> _animalObject;
  platform::PhysicMaterial physicMaterial;  // given to the model's capsule collider
  platform::Vector3 _direction{0.0f, 0.0f, 1.0f};
  platform::Quaternion _lookRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float roamCD = 0.0f;
  float distance = 0.0f;
  float atkRange = 0.0f;
  platform::Ref<platform::GameObject> smokeTrail;
  platform::Ref<platform::Transform> _targetIsland;
  platform::Ref<BaseAnimal> _target;
  platform::Coroutine Skill;         // this kind's skill, built once before the first frame
  platform::Coroutine skillRoutine;  // the running skill, if any
  float attackTimer = 0.0f;
  platform::Ref<platform::Animator> _animator;
  int knockBackCounter = 0;
  platform::Ref<platform::GameObject> fallOffColliderObject;
  platform::Vector3 rDir{0.0f};
  float _attackCooldown = 0.0f;
  platform::Ref<platform::Transform> roamTracker;
  float _emoteDuration = 2.0f;
  float passiveGrowthTimer = 0.0f;
  bool isStay = false;
  int stayCount = 0;
  bool isBoost = false;
  platform::Ref<platform::GameObject> _boostAura, _boostBuffFX;
  float preBoost_atkSpd = 0.0f, preBoost_moveSpd = 0.0f, preBoost_atkDamage = 0.0f;
  platform::Coroutine toggleCollider;

  State state() const { return _state; }
  void state(State value) { _state = value; }

  // ---- set-up ----
  void SetAnimalTransform(platform::GameObject* modelRoot);
  void SetTypeToAlly();
  void SetTypeToEnemy();
  void SetTypeToBoss(float bosspower);
  void SetObjectName();

  // ---- commands ----
  void FindTarget(BaseAnimal* targetAnimal);
  void SetLookToOpponentIsland(platform::Transform* islandTransform, float duration);
  void OnBattleEnd();
  void SetIdle();
  void OnSetNullTarget();
  void MoveTo(const platform::Vector3& pos, float time);
  void MoveToTrack(const platform::Vector3& pos, float time, bool isUseDistance);
  void StopMove(float time, bool isRoam);
  void LookAtTarget(platform::Transform* target);
  void Swim();
  void ToggleCollider(bool isActive);
  void OnFallOff();

  // ---- combat (attacks, damage, death) ----
  // Tries an attack on the current opponent; the gate sets the rate.
  virtual void OnAttack();
  // The attack itself: each kind of attacker overrides it.
  virtual void OnAttackAction() {}
  void TakeDamage(int damage, BaseAnimal* attacker, bool isFullKB);
  // Whether the hit just taken smashes the animal off its island.
  bool IsSmash();
  void Dead();
  // Throws the body along `dir` with impulse strength `rate`.
  void TestDead(const platform::Vector3& dir, float rate);
  void RespawnAlly(const platform::Vector3& spawnPos);

  // ---- battle boost ----
  void FirstHitBoost();
  void InitBooster();
  void CombatBoost(bool isActive);

  // ---- growth (size steps, food, passive growth) ----
  void GetFood(bool isHideEffect);
  void IncreaseSize();
  bool IsMaxSize() const { return size == Size::L; }
  void PassiveGrowth();

  // ---- emotes (through the animal's emote controller) ----
  void ShowEmote_Save(float duration);
  void ShowEmote_Get(float duration);
  void ShowEmote_Alert(float duration);
  void ShowEmote_Heart(float duration);
  void ShowEmote_Mate(float duration);
  void ShowEmote_Born();
  // Growth shows no bubble.
  void ShowEmote_Grow() {}
  void HideEmote();

  // Every mesh renderer under a species model's root: our models are rigid part hierarchies,
  // so "the model's renderer" is all of their parts. Inactive parts (the other forms of the
  // species) only when asked.
  static std::vector<platform::MeshRenderer*> ModelRenderers(platform::GameObject* modelRoot,
                                                              bool includeInactive = false);

  void Awake() override;
  void Update() override;
  // The roaming tracker is the animal's own helper object and goes with it.
  void OnDestroy() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void OnTriggerExit(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;

  static const char* TypeName(Type t);
  static const char* StateName(State s);

 private:
  void SetCollider();
  // The species model's root: the parent of the active model object; null before set-up.
  platform::GameObject* ModelRoot() const;
  void AssignContactPoint();
  platform::Coroutine StopMoveRoutine(float time);
  platform::Coroutine ToggleColliderRoutine(bool isActive);
  // One hit landing on this animal: delay, damage, smash or knockback, death.
  platform::Coroutine HitRoutine(int damage, platform::Ref<BaseAnimal> attacker, bool isFullKB,
                                 platform::Vector3 dir);
  // The combat record's resistance for this animal's size (1 at S).
  float SizeResistance() const;
  // The body's settings before a death throw released it; a respawn puts them back.
  struct BodySettings {
    bool saved = false, useGravity = false;
    float drag = 0.0f;
    platform::RigidbodyConstraints constraints{};
  } _bodyBeforeThrow;
};

}  // namespace game
