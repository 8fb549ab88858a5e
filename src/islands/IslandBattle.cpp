// The main island's battle: opening, targets, deaths, the after-battle sequence, the loss and
// the revival.
#include <algorithm>
#include <string>

#include "animals/BaseAnimal.h"
#include "animals/BattleBoost.h"
#include "animals/FXManager.h"
#include "camera/FollowCamera.h"
#include "designdata/LevelData.h"
#include "generation/LevelGenerator.h"
#include "interface/UIManager.h"
#include "interface/UI_PowerPanel.h"
#include "islands/CoinChest.h"
#include "islands/IslandControl.h"
#include "islands/IslandFence.h"
#include "islands/IslandPiece.h"
#include "levelflow/GameSettings.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::Ref;
using platform::Vector3;

namespace {

constexpr float kPanelDelay = 0.75f;      // touch -> battle panel
constexpr float kDockDelay = 0.25f;       // battle panel -> glide in and first targets
constexpr float kFallOffDelay = 2.0f;     // glide in -> fall-off edges live
constexpr float kMinBattleZoom = 15.0f;
constexpr float kReviveStep = 0.25f;
constexpr int kReviveDraws = 20;          // the revival draws among the first 20 starting entries

// Null when there is no flow manager, so each caller tests the result before using it.
IslandManager* Flow() { return IslandManager::Instance.get(); }

// Every island piece under the flow manager's enemy island group.
std::vector<IslandPiece*> EnemyIslands() {
  IslandManager* flow = Flow();
  if (!flow || !flow->_enemyIslandGroup) return {};
  return flow->_enemyIslandGroup->GetComponentsInChildren<IslandPiece>(true);
}

void ToggleEnemyWander(bool isEnable) {
  for (IslandPiece* piece : EnemyIslands()) piece->ToggleWander(isEnable);
}

void ShowTopPanel(bool show) {
  if (IslandManager* flow = Flow(); flow && flow->mainCanvas) flow->mainCanvas->ShowEnemyInfo(show);
}

void ToggleFallOff(IslandBase* island) {
  if (island && island->_islandFence) island->_islandFence->OnToggleFallOff(true, kFallOffDelay);
}

// Compares by address and keeps the order of the rest. The result tells whether the animal was
// still listed, which is how OnAnimalDie recognises a repeated report.
bool Erase(std::vector<Ref<BaseAnimal>>& list, const BaseAnimal* animal) {
  auto it = std::find_if(list.begin(), list.end(), [animal](const Ref<BaseAnimal>& r) { return r.get() == animal; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool Contains(const std::vector<Ref<BaseAnimal>>& list, const BaseAnimal* animal) {
  return std::any_of(list.begin(), list.end(), [animal](const Ref<BaseAnimal>& r) { return r.get() == animal; });
}

std::shared_ptr<LevelData> CurrentLevel() {
  return LevelController::Instance ? LevelController::Instance->GetLevelData() : nullptr;
}

}  // namespace

// The target is stored at once, before the opening's waits; StartBattle stores it again when the
// fight itself begins.
void IslandControl::OnHitEnemyIslandSequence(IslandPiece* enemyIsland) {
  if (!enemyIsland) return;
  targetIsland = enemyIsland;
  platform::Log::Note("Battle with " + enemyIsland->gameObject()->name);
  StartCoroutine(HitEnemyIslandRoutine(enemyIsland));
}

// Halts movement, turns both sides towards each other and waits twice: 0.75 s until the fight
// panel and another 0.25 s until docking, so the first targets are given about one second after
// the call.
platform::Coroutine IslandControl::HitEnemyIslandRoutine(IslandPiece* enemyIsland) {
  // The enemy island can be destroyed during a wait. The reference is tested after each one; the
  // raw parameter must not be used past the first wait.
  const Ref<IslandPiece> enemy(enemyIsland);
  LevelScreens& screens = Screens();
  if (screens.isTutorialOn()) screens.OnStartBattle();
  if (screens.isMatingTutorialOn()) screens.OnStartMating();
  ToggleEnemyWander(false);
  ToggleController(false, 0.0f);
  ChangeIslandState(IslandState::Battle);
  screens.ShowTargetIndicators(false);
  // Power panels pass this value on to Show, so false hides them as the battle opens.
  onbattleStartEnd.Invoke(false);
  if (followCamera) followCamera->ChangeCenterPoint({Ref<platform::Transform>(transform()), Ref(enemy->transform())});
  // The loop runs over a copy, so a call that changes the island's own list cannot disturb it. The
  // enemy side below does the same.
  const std::vector<Ref<BaseAnimal>> own = animals;
  for (const auto& ref : own) {
    if (BaseAnimal* a = ref.get()) {
      a->SetLookToOpponentIsland(enemy->transform(), kPanelDelay);
      // Old targets are dropped now; new ones are given in StartBattle, after both waits.
      a->_target = nullptr;
    }
  }
  const std::vector<Ref<BaseAnimal>> theirs = enemy->animals;
  for (const auto& ref : theirs) {
    if (BaseAnimal* a = ref.get()) {
      a->SetLookToOpponentIsland(transform(), kPanelDelay);
      a->_target = nullptr;
    }
  }
  screens.ToggleInfoPanel(false);
  co_await platform::WaitForSeconds{kPanelDelay};
  if (!enemy) co_return;

  screens.ShowFightPanel(this, enemy.get());
  co_await platform::WaitForSeconds{kDockDelay};
  if (!enemy) co_return;

  enemy->SetMoveToMainIsland(transform(), true);
  if (_islandGround) {
    if (enemy->isBossIsland) _islandGround->ChangeToBossColor();
    else _islandGround->ChangeToFightingColor();
  }
  ToggleFallOff(this);
  ToggleFallOff(enemy.get());
  StartBattle(enemy.get());
}

// Starts the fight proper, from the opening or again from ReviveAllAnimals. It pins the main
// island, records who may be revived and who may be taken over, then gives both sides their
// targets and their type. The target island may be gone by the time of a revival, hence the null
// test.
void IslandControl::StartBattle(IslandPiece* enemyIsland) {
  if (!enemyIsland) {
    platform::Log::Warning("StartBattle: no enemy island");
    return;
  }
  if (_rigidBody) {
    // The body stays kinematic for the whole fight, until BattleEndWin releases it; clearing the
    // velocity removes what was left of the approach.
    _rigidBody->isKinematic(true);
    _rigidBody->velocity(Vector3{0.0f});
  }
  if (_battleBooster) _battleBooster->StartBooster();
  _reviveList = animals;
  reviveSpecies_.clear();
  // Species are stored next to the references because a fallen animal's reference may be empty by
  // the time of a revival. An empty reference gives a null entry, so both lists keep the same
  // length and order.
  for (const auto& ref : _reviveList) reviveSpecies_.push_back(ref ? ref->creatureData : nullptr);
  if (followCamera) followCamera->SetBattleCamZoom(true);
  for (const auto& ref : animals) {
    BaseAnimal* a = ref.get();
    if (!a) continue;
    a->FindTarget(GetNearest(a, enemyIsland->animals));
    a->_targetIsland = nullptr;
    // OnAnimalDie picks the list to shorten by this type, so both sides must be marked before the
    // first death.
    a->SetTypeToAlly();
    a->FirstHitBoost();
  }
  targetIsland = enemyIsland;
  // Recorded at the start because OnAnimalDie takes the enemies off their island's list as they
  // fall. The Contains test prevents duplicates when a revival starts the same battle a second
  // time.
  for (const auto& ref : enemyIsland->animals)
    if (ref && !Contains(respawnAnimals, ref.get())) respawnAnimals.push_back(ref);
  for (const auto& ref : enemyIsland->animals) {
    BaseAnimal* a = ref.get();
    if (!a) continue;
    // FindTarget clears the island to look at; an enemy keeps its own.
    const Ref<platform::Transform> lookAt = a->_targetIsland;
    a->FindTarget(GetNearest(a, animals));
    a->_targetIsland = lookAt;
    a->SetTypeToEnemy();
    a->FirstHitBoost();
  }
  // With zoomSize 30 and island scales 1 and 2 the sum is 30 - 22 + 3 = 11, which is raised to the
  // minimum of 15; with zoomSize 40 and scales 2 and 3 it is 23.
  if (followCamera)
    followCamera->TargetZoom = std::max(kMinBattleZoom, zoomSize - 22.0f + (IslandScale + enemyIsland->IslandScale));
  ShowTopPanel(false);
}

// Scans the whole list, passing over empty references and animals that are not alive. Null means
// that nobody is left to aim at. On a tie the earlier entry stays: distances 6, 4, 4 give the
// second animal.
BaseAnimal* IslandControl::GetNearest(BaseAnimal* animal, const std::vector<Ref<BaseAnimal>>& list) const {
  if (!animal) return nullptr;
  const Vector3 from = animal->transform()->position();
  BaseAnimal* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& ref : list) {
    BaseAnimal* other = ref.get();
    if (!other || !other->m_isAlive()) continue;
    const float d = glm::distance(from, other->transform()->position());
    if (!best || d < bestDistance) {
      best = other;
      bestDistance = d;
    }
  }
  return best;
}

// Runs after a death that leaves the fallen animal's side with others. Everyone on both sides is
// pointed at the nearest living opponent again, even those whose target still lives; an animal
// facing an empty list starts a repeated search instead.
void IslandControl::Retarget() {
  std::vector<Ref<BaseAnimal>>* opponents = enemies();
  if (!opponents) return;
  for (const auto& ref : animals) {
    BaseAnimal* a = ref.get();
    if (!a) continue;
    if (opponents->empty()) StartCoroutine(SeekTargetOnNull(a));
    else a->FindTarget(GetNearest(a, *opponents));
  }
  for (const auto& ref : *opponents) {
    BaseAnimal* a = ref.get();
    if (!a) continue;
    if (animals.empty()) StartCoroutine(SeekTargetOnNull(a));
    else a->FindTarget(GetNearest(a, animals));
  }
}

platform::Coroutine IslandControl::SeekTargetOnNull(BaseAnimal* animal) {
  const Ref<BaseAnimal> seeker(animal);
  // Held as a reference because the animal may be destroyed during the one-second wait.
  while (true) {
    co_await platform::WaitForSeconds{1.0f};
    if (!seeker) co_return;
    std::vector<Ref<BaseAnimal>>* opponents = enemies();
    seeker->FindTarget(opponents ? GetNearest(seeker.get(), *opponents) : nullptr);
    if (seeker->_target) co_return;
    // Tested after the attempt, so a search that outlasts the battle tries once more and then ends
    // instead of running on.
    if (!IsBattle()) {
      seeker->_target = nullptr;
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

// The single place where a battle is decided. The animal's type selects the list it is removed
// from; if others remain there, all are retargeted, and if it was the last, the battle ends in a
// win or a loss.
void IslandControl::OnAnimalDie(BaseAnimal* animal) {
  if (!animal) return;
  if (animal->type == BaseAnimal::Type::Enemy) {
    std::vector<Ref<BaseAnimal>>* opponents = enemies();
    // An animal that is not (or no longer) an opponent ends nothing: a second report of one
    // death, or a death elsewhere after the battle, must not start a second after-battle.
    if (!opponents || !Erase(*opponents, animal)) return;
    if (!opponents->empty()) {
      Retarget();
      return;
    }
    // Set below when the win sequence starts and cleared at the end of _Respawn, so no second
    // sequence can start in between.
    if (isWon) return;
    if (_battleBooster) _battleBooster->EndBooster();
    if (followCamera) followCamera->SetBattleCamZoom(false);
    if (battleEndCoroutine.IsRunning()) StopCoroutine(battleEndCoroutine);
    battleEndCoroutine = StartCoroutine(BattleEndWin());
    isWon = true;
  } else if (animal->type == BaseAnimal::Type::Ally) {
    // Removal loses nothing a revival needs, since StartBattle has already stored the species.
    if (!Erase(animals, animal)) return;
    if (!animals.empty()) {
      Retarget();
      return;
    }
    if (_battleBooster) _battleBooster->EndBooster();
    if (followCamera) followCamera->SetBattleCamZoom(false);
    // The target island and its surviving enemies are left as they are, so that ReviveAllAnimals
    // can resume against them.
    Screens().ShowLosePanel();
    platform::Log::Warning("You Lose");
  } else {
    platform::Log::Warning("Unknown type dies");
  }
}

// Works in two phases around a wait of 1.5 s. The first prepares the chest, heals the animals and
// takes over the beaten island's environment; the second restores the controls' surroundings,
// updates the counters and merges the island. _Respawn, started last, takes over the animals and
// decides whether the level is won.
platform::Coroutine IslandControl::BattleEndWin() {
  // A copy of its own, so a change of targetIsland during the wait cannot switch islands halfway
  // through.
  const Ref<IslandPiece> beaten = targetIsland;
  afterBattleStep_ = AfterBattleStep::Reward;
  const float a = IslandScale * 5.75f;
  // At IslandScale 2, a is 11.5, so the ring's bounds are 15.5 and 20.5 from the island's origin.
  // The point's second coordinate becomes world z.
  const platform::Vector2 p = LevelGenerator::RandomPointInAnnulus(a + 4.0f, a + 9.0f);
  const Vector3 chestPos = transform()->position() + Vector3{p.x, -2.0f, p.y};
  Ref<CoinChest> chest;
  if (coinChestT && coinChestT->GetComponent<CoinChest>()) {
    platform::GameObject* copy = platform::Instantiate(coinChestT.get(), chestPos, platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    chest = copy->GetComponent<CoinChest>();
    if (beaten) chest->coinAmount = beaten->goldAmount;
  } else {
    platform::Log::Warning("BattleEndWin: no reward chest template");
  }
  if (FXManager::Instance) FXManager::Instance->PlaySpawnGood(chestPos, 1.5f);
  // Read before the wait and passed on as a plain value, because the island may no longer exist
  // when _Respawn needs it.
  const bool wasBossIsland = beaten && beaten->isBossIsland;
  // The stored figure from before the healing below; CountUpPower later receives it together with
  // the fresh sum.
  const int oldPower = islandPower;
  for (const auto& ref : animals) {
    BaseAnimal* animal = ref.get();
    if (!animal) continue;
    animal->ShowEmote_Heart(1.0f);
    animal->OnBattleEnd();
    animal->MoveToTrack(GetSpawnPos(), 1.5f, false);
    animal->m_hp(animal->m_maxHp());
  }
  if (beaten) {
    // The panel sits under the HUD's panel group and not under the island, so it has to be
    // destroyed separately.
    if (beaten->powerPanel) platform::Destroy(beaten->powerPanel->gameObject());
    beaten->GetEnvironment(environmentGroup.get(), 1.0f);
    if (IslandManager* flow = Flow()) flow->RemoveIndicator(beaten->gameObject());
  }
  co_await platform::WaitForSeconds{1.5f};

  afterBattleStep_ = AfterBattleStep::TakeOver;
  ChangeIslandState(IslandState::Idle);
  LevelScreens& screens = Screens();
  screens.ShowTargetIndicators(true);
  if (_rigidBody) _rigidBody->isKinematic(false);
  screens.HideFightPanel();
  screens.ToggleInfoPanel(true);
  CountUpPower(oldPower, GetIslandPower());
  onbattleStartEnd.Invoke(false);
  IslandManager* flow = Flow();
  if (flow) {
    // Lowered before the chest test below and before _Respawn reads it: with one island left this
    // win makes it 0, and the chest is activated to collect itself.
    --flow->islandToPassLevelAmount;
    --flow->enemyIslandCount;
    flow->SetEnemyIslandAmount(flow->islandToPassLevelAmount);
  }
  if (flow && flow->islandToPassLevelAmount <= 0 && chest) {
    chest->gameObject()->SetActive(true);
    chest->AutoCollectChest();
  }
  if (beaten && beaten->islandGround()) beaten->islandGround()->ChangeToAllyColor();
  if (_islandGround) _islandGround->ChangeToAllyColor();
  if (_islandFence) _islandFence->RebuildFence();
  if (followCamera) followCamera->TargetZoom = zoomSize + 5.0f;
  ShowTopPanel(true);
  if (beaten) {
    beaten->SetMoveToMainIsland(transform(), false);
    // The flag keeps GetIsland from running twice for the same island.
    if (!beaten->isMergeToMain) {
      GetIsland(beaten.get());
      beaten->isMergeToMain = true;
    }
    beaten->isMerged = false;
  }
  if (followCamera) followCamera->ResetCenterPoint();
  if (beaten) beaten->gameObject()->tag = "IslandPiece";
  for (const auto& ref : animals)
    if (BaseAnimal* animal = ref.get()) animal->SetIdle();
  GetFood(nullptr);
  ToggleEnemyWander(true);
  StartCoroutine(_Respawn(wasBossIsland));
}

// The parameter tells whether the island just beaten was the boss's; the local bossLevel tells
// whether the level has a boss at all.
platform::Coroutine IslandControl::_Respawn(bool isBossLevel) {
  co_await platform::WaitForSeconds{0.5f};
  Respawn();
  IslandManager* flow = Flow();
  const int toPass = flow ? flow->islandToPassLevelAmount : 0;
  const bool bossLevel = LevelController::Instance && LevelController::Instance->IsBossLevel();
  // With 2 islands to go, play continues. With 0 to go on a boss level it also continues if the
  // beaten island was an ordinary one, as the boss is still to come. With 0 to go after the boss,
  // or on a level without one, the level is won.
  if (toPass > 0 || (bossLevel && !isBossLevel)) {
    afterBattleStep_ = AfterBattleStep::None;
    ToggleController(true, 0.5f);
  } else {
    afterBattleStep_ = AfterBattleStep::Won;
    Screens().ToggleInfoPanel(false);
    Screens().ShowWinPanel();
    if (flow) flow->isGamePause = true;
  }
  isWon = false;
}

// Brings the beaten enemies over to the main island as allies. One of them, drawn at random, also
// gives its species for a new animal to save, whether or not any are taken over.
void IslandControl::Respawn() {
  if (respawnAnimals.empty()) {
    platform::Log::Warning("Respawn: no beaten animals to take over");
    return;
  }
  const Ref<BaseAnimal>& picked =
      respawnAnimals[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(respawnAnimals.size())))];
  if (picked && LevelGenerator::Instance) LevelGenerator::Instance->SpawnSavingAnimal(picked->creatureData, nullptr);
  // Taking over is the default: it is off only when settings exist and say so.
  const bool takeEnemy =
      !GameSettings::Instance || !GameSettings::Instance->settingsData || GameSettings::Instance->settingsData->isTakeEnemy;
  for (const auto& ref : respawnAnimals) {
    // Checked on each pass, since every animal taken adds to the list. With room for two more, the
    // first two of five join and the others are dropped by the clear at the end.
    if (!takeEnemy || animalsCount() >= maxAnimalAmount) break;
    BaseAnimal* animal = ref.get();
    if (!animal) continue;
    // The parent is changed before the position is set, so the position chosen here is the one
    // that holds.
    animal->transform()->SetParent(AnimalGroup.get());
    const Vector3 pos = GetSpawnPos();
    animal->transform()->position(pos);
    if (FXManager::Instance) {
      const float range = animal->m_attackRange();
      // The effect grows with the attack range: a range of 4 gives 2.5 and a range of 9 gives 5,
      // while 10 or more falls back to 2.
      FXManager::Instance->PlaySpawnGood(pos, range < 10.0f ? (range + 1.0f) * 0.5f : 2.0f);
    }
    animal->RespawnAlly(Vector3{0.0f});
    if (animal->_boxCollider) animal->_boxCollider->enabled(true);
    // Still marked as an enemy, its next death would be looked up among the opponents, not found
    // there, and ignored.
    animal->SetTypeToAlly();
    animal->itsIsland = this;
    animals.push_back(ref);
  }
  // Called once the list is complete, so the panel shows the sum with the newcomers included.
  SetIslandPower();
  respawnAnimals.clear();
}

// Rebuilds the side after a loss: two fed animals of one drawn species, then the species recorded
// when the battle began, a quarter of a second apart, and then the same battle again.
platform::Coroutine IslandControl::ReviveAllAnimals() {
  afterBattleStep_ = AfterBattleStep::Revive;
  Screens().HideLosePanel();
  std::shared_ptr<CreatureData> species;
  if (const std::shared_ptr<LevelData> level = CurrentLevel(); level && !level->startAnimalList.empty()) {
    // A list of 35 entries is drawn from its first 20, a list of 6 from all 6.
    const int n = std::min(kReviveDraws, static_cast<int>(level->startAnimalList.size()));
    const std::shared_ptr<CreatureData> starting = level->GetStartingAnimal();
    // A list of nothing but the starting species still gives an animal.
    for (int tries = 0; tries < 100; ++tries) {
      species = level->startAnimalList[static_cast<size_t>(platform::Random::Range(0, n))].animalData;
      if (species != starting) break;
    }
  }
  if (species) {
    // These two are not tested against the limit here, while the returning species below are, so
    // it is the latter that give way when space runs out.
    for (int i = 0; i < 2; ++i) {
      if (BaseAnimal* animal = GetAdsAnimal(species, GetSpawnPos())) {
        animal->GetFood(true);
        animal->GetFood(true);
      }
      co_await platform::WaitForSeconds{kReviveStep};
    }
  } else {
    platform::Log::Warning("ReviveAllAnimals: the level has no starting animals to draw from");
  }
  // A copy, because the loop waits between entries and StartBattle clears and refills the
  // original.
  const std::vector<std::shared_ptr<CreatureData>> fallen = reviveSpecies_;
  for (const auto& data : fallen) {
    if (data && animalsCount() < maxAnimalAmount) GetAdsAnimal(data, GetSpawnPos());
    // The wait also follows a skipped entry, so the length depends on the list alone: 8 entries
    // take about 2 s.
    co_await platform::WaitForSeconds{kReviveStep};
  }
  afterBattleStep_ = AfterBattleStep::None;
  // Skips the opening with its panels and waits. If the target island has gone in the meantime,
  // StartBattle logs a warning and returns.
  StartBattle(targetIsland.get());
}

const char* IslandControl::AfterBattleStepName(AfterBattleStep s) {
  switch (s) {
    case AfterBattleStep::None: return "None";
    case AfterBattleStep::Reward: return "Reward";
    case AfterBattleStep::TakeOver: return "TakeOver";
    case AfterBattleStep::Won: return "Won";
    case AfterBattleStep::Revive: return "Revive";
  }
  // Reached only with a value outside the enum.
  return "None";
}

}  // namespace game
