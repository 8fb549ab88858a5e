#pragma once
// The player's main island outside battle: the single instance, its state, growth toward the
// target size, capacity, zoom target, spawn positions, adding animals and steering on and off.
// The battle side (targets, deaths, after-battle, revival) uses the fields declared here.
#include <memory>
#include <vector>

#include "islands/IslandBase.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Types.h"

namespace platform {
class Camera;
class Collider;
class Rigidbody;
class SphereCollider;
class TrailRenderer;
}  // namespace platform

namespace game {

class BaseAnimal;
class BattleBoost;
class CreatureData;
class FollowCamera;
class IslandGround;
class IslandPiece;
class IslandSave;

class IslandControl : public IslandBase {
 public:
  enum class IslandState { Idle = 0, Battle = 1, Breeding = 2 };
  using OnBattleStartEnd = platform::Event<bool>;

  std::vector<platform::Ref<BaseAnimal>> respawnAnimals;
  platform::Ref<platform::Transform> inner;
  platform::Ref<platform::Transform> outer;
  platform::Ref<platform::Transform> AnimalGroup;
  platform::Ref<platform::Transform> spawnParent;
  platform::Ref<platform::Transform> environmentGroup;
  platform::Ref<platform::Camera> camera;
  platform::Ref<FollowCamera> followCamera;
  float zoomRatioPerIsland = 0.0f;
  float zoomSize = 0.0f;
  platform::Ref<platform::SphereCollider> _sphereCollider;
  platform::Ref<platform::Rigidbody> _rigidBody;
  float _targetSize = 1.0f;
  platform::Ref<platform::TrailRenderer> island_trail;
  platform::Ref<IslandGround> _islandGround;
  platform::Ref<platform::GameObject> coinChestT;
  OnBattleStartEnd onbattleStartEnd;
  int maxAnimalAmount = 0;
  IslandState islandState = IslandState::Idle;
  static platform::Ref<IslandControl> Instance;
  float veclocitySize = 0.0f;
  int growCount = 0;
  platform::Ref<IslandPiece> targetIsland;  // the current or last opponent island
  std::vector<platform::Ref<BaseAnimal>> _reviveList;
  platform::Ref<BattleBoost> _battleBooster;
  bool isWon = false;
  platform::Coroutine battleEndCoroutine;

  // The current or last opponent island's own animal list (shared, not a copy), or null before
  // the first battle.
  std::vector<platform::Ref<BaseAnimal>>* enemies() const;

  int animalsCount() const { return static_cast<int>(animals.size()); }
  bool isAnimalMax() const { return animalsCount() >= maxAnimalAmount; }

  void SetInitCam();
  void GetIsland(IslandPiece* islandPiece);
  void UpdateIslandBorder(float scalePoint);
  // A random point within 3 x IslandScale of the island's centre, at height 0; null: this island.
  platform::Vector3 GetSpawnPos(platform::Transform* islandTransform = nullptr) const;
  void AddAnimal(BaseAnimal* animal);
  BaseAnimal* GetAdsAnimal(const std::shared_ptr<CreatureData>& animalData, const platform::Vector3& pos);
  BaseAnimal* ReviveAnimal(BaseAnimal* revivedAnimal, const platform::Vector3& pos);
  void GrowAdsAnimal();
  // Removes the first empty (destroyed) entry of `animals`, if any.
  void CleanAnimalList();
  void ChangeIslandState(IslandState state) { islandState = state; }
  bool IsBattle() const { return islandState == IslandState::Battle; }
  void ToggleController(bool isEnable, float duration);
  platform::Coroutine OnToggleController(bool isEnable, float duration);

  // ---- contact side ----
  // Feeds one animal not yet at its largest size; a given food item is consumed and its island
  // hands over its decorations. Null: a feed without an item (after a won battle).
  void GetFood(platform::Transform* foodT);
  // Rescues the animal of `islandSave` when there is room; a full island shows the effect and
  // takes nothing.
  void GetSaveCreature(IslandSave* islandSave);
  // ---- battle ----
  // The battle's opening for an enemy island just picked up (starts the timed sequence).
  void OnHitEnemyIslandSequence(IslandPiece* enemyIsland);
  platform::Coroutine HitEnemyIslandRoutine(IslandPiece* enemyIsland);
  // Sides and targets, and the fight starts: after the opening and after a revival.
  void StartBattle(IslandPiece* enemyIsland);
  // The nearest living animal of `enemies` (a later one wins only when strictly nearer).
  BaseAnimal* GetNearest(BaseAnimal* animal, const std::vector<platform::Ref<BaseAnimal>>& enemies) const;
  void Retarget();
  platform::Coroutine SeekTargetOnNull(BaseAnimal* animal);
  // An animal of an island died or fell off.
  void OnAnimalDie(BaseAnimal* animal);
  platform::Coroutine BattleEndWin();
  platform::Coroutine _Respawn(bool isBossLevel);
  void Respawn();
  platform::Coroutine ReviveAllAnimals();
  void OnTriggerEnter(platform::Collider* other) override;

  // The nearest living opponent of `animal` (straight-line; a later one wins only when strictly
  // nearer), handed to its FindTarget (none when there is none).
  void FindNewEnemy(BaseAnimal* animal);
  void FindNewAlly(BaseAnimal* animal);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void WriteState(platform::Json& out) const override;

  static const char* IslandStateName(IslandState s);

 private:
  // The power panel after a rescue or a feed.
  // The power panel counts up from `oldPower` to `newPower`.
  void CountUpPower(int oldPower, int newPower);
  std::vector<BaseAnimal*> hungry_;  // reused by GetFood

  // Where the battle's timed sequences are, for the snapshot.
  enum class AfterBattleStep { None = 0, Reward = 1, TakeOver = 2, Won = 3, Revive = 4 };
  static const char* AfterBattleStepName(AfterBattleStep s);
  AfterBattleStep afterBattleStep_ = AfterBattleStep::None;
  // The species of _reviveList, entry for entry: a fallen animal's object may be gone by the
  // time it is revived.
  std::vector<std::shared_ptr<CreatureData>> reviveSpecies_;
};

}  // namespace game
