/*
 * Grows the player's island and takes in what it touches. Growth has two halves: GetIsland raises
 * _targetSize and at once resizes the contact sphere, the trail and the animal capacity, while
 * Update eases IslandScale and the visible border toward that target over later frames.
 * OnTriggerEnter sorts contacts by tag into land pieces, food and enemy islands. Rescued and newly
 * generated animals join the `animals` list and have their damage event bound to SetIslandPower.
 * Start has to run before any growth, because it sets the target back to the current scale.
 */
#include "islands/IslandControl.h"

#include <cmath>
#include <string>

#include <algorithm>

#include "animals/BaseAnimal.h"
#include "animals/FXManager.h"
#include "camera/FollowCamera.h"
#include "generation/LevelGenerator.h"
#include "islands/IslandFence.h"
#include "islands/IslandPiece.h"
#include "islands/IslandSave.h"
#include "islands/JoystickPlayerExample.h"
#include "interface/UI_PowerPanel.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"

namespace game {

using platform::Vector3;

platform::Ref<IslandControl> IslandControl::Instance;

namespace {
constexpr float kScaleSmoothTime = 0.35f;

bool GamePaused() { return IslandManager::Instance && IslandManager::Instance->isGamePause; }

// Rounded down, so a part of an animal's room does not count: size 1.3 gives 5.2, hence 5 animals.
int Capacity(float size) { return static_cast<int>(std::floor(size * 4.0f)); }

// Wake lifetime: longer behind a bigger island.
float TrailTime(float size) { return size / 3.0f * 0.75f + 1.5f; }

platform::Json Paths(const std::vector<platform::Ref<BaseAnimal>>& list) {
  platform::Json out = platform::Json::array();
  for (const auto& ref : list) out.push_back(platform::PathOf(ref.get()));
  return out;
}
}  // namespace

void IslandControl::Awake() { platform::TakeInstance(Instance, this); }

void IslandControl::Start() {
  // With both values equal, Update leaves the border alone until something changes the target.
  _targetSize = IslandScale;
  if (island_trail) island_trail->time = TrailTime(IslandScale);
  if (_sphereCollider) _sphereCollider->radius(_targetSize * 8.0f);
  _rigidBody = GetComponent<platform::Rigidbody>();
  GetCurrentAnimalList();
  maxAnimalAmount = Capacity(IslandScale);
}

void IslandControl::Update() {
  if (GamePaused()) return;
  // Easing goes on until the two floats match exactly. veclocitySize carries the speed from one
  // frame to the next, so resetting it midway would make the growth stutter.
  if (IslandScale != _targetSize) {
    IslandScale = platform::math::SmoothDamp(IslandScale, _targetSize, veclocitySize, kScaleSmoothTime,
                                             platform::Time::deltaTime());
    UpdateIslandBorder(IslandScale);
  }
}

void IslandControl::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void IslandControl::UpdateIslandBorder(float scalePoint) {
  platform::Transform* self = transform();
  // An island scaled in the scene carries its size on its own node: move it to the visuals.
  if (self->localScale().z != 1.0f) {
    // Read before the node is reset to 1, and it replaces the caller's value: a node scaled to 2
    // draws the border at 2 even when 1 was passed. IslandScale is not changed here.
    scalePoint = self->localScale().z;
    self->localScale(Vector3(1.0f));
  }
  if (inner) inner->localScale({scalePoint, 1.0f, scalePoint});
  // The outer ring's scale exceeds the inner one's by a constant, so the rim does not widen as the
  // island grows.
  if (outer) outer->localScale({scalePoint + 0.099f, 1.0f, scalePoint + 0.099f});
  if (_islandFence) _islandFence->transform()->localScale(Vector3(scalePoint));
}

void IslandControl::SetInitCam() {
  // zoomSize is the baseline that GetIsland adds to, so this has to run before the first pickup
  // for the zoom to start from the camera's own size.
  if (camera) zoomSize = camera->orthographicSize;
  if (followCamera) followCamera->TargetZoom = zoomSize;
}

void IslandControl::GetIsland(IslandPiece* islandPiece) {
  if (!islandPiece) return;
  const float a = IslandManager::Instance ? IslandManager::Instance->smallIslandAbsorbSize : 0.0f;
  // A ratio left at 0 takes the absorb size on the first pickup; a ratio already set is kept.
  if (zoomRatioPerIsland == 0.0f) zoomRatioPerIsland = a;
  // The gain shrinks as the island grows. With a = 0.2, a piece of scale 1 adds 0.2 to an island
  // of scale 1 but 0.1 to one of scale 2. The divisor is the eased scale, not the target.
  _targetSize += a * (islandPiece->IslandScale / IslandScale);
  // Worked out from the unchanged baseline, so each pickup replaces the previous zoom target
  // instead of adding to it.
  if (followCamera) followCamera->TargetZoom = zoomSize + islandPiece->IslandScale * zoomRatioPerIsland;
  if (_sphereCollider) _sphereCollider->radius(_targetSize * 8.0f + 0.5f);
  if (island_trail) {
    island_trail->transform()->localScale(Vector3(1.0f + _targetSize / 3.0f));
    island_trail->time = TrailTime(_targetSize);
  }
  // Uses the target, so the new places are open before the border has finished growing.
  maxAnimalAmount = Capacity(_targetSize);
}

Vector3 IslandControl::GetSpawnPos(platform::Transform* islandTransform) const {
  if (!islandTransform) islandTransform = transform();
  // A node without an IslandBase counts as scale 1, which gives a spawn circle of radius 3.
  const IslandBase* island = islandTransform->gameObject()->GetComponent<IslandBase>();
  const float scale = island ? island->IslandScale : 1.0f;
  const platform::Vector2 p = platform::Random::insideUnitCircle() * (scale * 3.0f);
  const Vector3 centre = islandTransform->position();
  return {centre.x + p.x, 0.0f, centre.z + p.y};
}

// Only appends: capacity, itsIsland, ally type and the damage event are left to the caller.
void IslandControl::AddAnimal(BaseAnimal* animal) { animals.emplace_back(animal); }

// Makes a new animal and enrols it as an ally, without checking maxAnimalAmount. Returns null when
// there is no generator or it yields nothing, and the list is then unchanged.
BaseAnimal* IslandControl::GetAdsAnimal(const std::shared_ptr<CreatureData>& animalData, const Vector3& pos) {
  if (!LevelGenerator::Instance) {
    platform::Log::Warning("GetAdsAnimal: no level generator to make the animal");
    return nullptr;
  }
  BaseAnimal* animal = LevelGenerator::Instance->AddNewAnimal(animalData, pos, true);
  if (!animal) return nullptr;
  animal->itsIsland = this;
  animals.emplace_back(animal);
  animal->SetTypeToAlly();
  animal->ShowEmote_Get(0.0f);
  animal->onDamageOrDead.Bind(static_cast<IslandBase*>(this), &IslandBase::SetIslandPower);
  return animal;
}

// Builds a fresh animal from the old one's creatureData; the old object is only read, and the
// returned pointer is a different animal.
BaseAnimal* IslandControl::ReviveAnimal(BaseAnimal* revivedAnimal, const Vector3& pos) {
  if (!revivedAnimal) return nullptr;
  return GetAdsAnimal(revivedAnimal->creatureData, pos);
}

void IslandControl::GrowAdsAnimal() {
  // growCount is an index into `animals` that moves on with each call. With three animals, a call
  // at 2 feeds the last one and leaves 3; the next call stops here and the index stays at 3.
  if (growCount < 0 || growCount >= animalsCount()) {
    platform::Log::Warning("GrowAdsAnimal: no animal at growCount " + std::to_string(growCount) + " (the island has " +
                           std::to_string(animalsCount()) + ")");
    return;
  }
  if (BaseAnimal* animal = animals[static_cast<size_t>(growCount)].get()) {
    animal->GetFood(false);
  } else {
    platform::Log::Warning("GrowAdsAnimal: the animal at growCount " + std::to_string(growCount) + " is gone");
  }
  // Advances past an empty entry too, so one destroyed animal cannot block those after it.
  ++growCount;
}

void IslandControl::CleanAnimalList() {
  for (auto it = animals.begin(); it != animals.end(); ++it) {
    if (!*it) {
      // Erasing invalidates the iterator, so the loop has to end here. Two empty entries take two
      // calls.
      animals.erase(it);
      return;
    }
  }
}

void IslandControl::ToggleController(bool isEnable, float duration) {
  StartCoroutine(OnToggleController(isEnable, duration));
}

platform::Coroutine IslandControl::OnToggleController(bool isEnable, float duration) {
  // Even a zero or negative duration waits for the next frame, and the mover is looked up only
  // after the wait.
  if (duration > 0.0f) co_await platform::WaitForSeconds{duration};
  else co_await platform::NextFrame{};
  JoystickPlayerExample* mover = GetComponent<JoystickPlayerExample>();
  if (!mover && IslandManager::Instance) mover = IslandManager::Instance->joystick.get();
  if (mover) mover->isControllable(isEnable);
}

void IslandControl::CountUpPower(int oldPower, int newPower) {
  // The panel gets a start and a difference, not two totals: 120 to 150 is passed as 120 and 30.
  if (powerPanel) powerPanel->IncreaseOvertime(static_cast<float>(oldPower), static_cast<float>(newPower - oldPower));
}

void IslandControl::GetFood(platform::Transform* foodT) {
  const int oldPower = islandPower;
  if (foodT) {
    foodT->gameObject()->SetActive(false);
    // The food sits on a child of its island's root.
    platform::Transform* up = foodT->parent() ? foodT->parent()->parent() : nullptr;
    if (IslandPiece* foodIsland = up ? up->gameObject()->GetComponent<IslandPiece>() : nullptr)
      foodIsland->GetEnvironment(environmentGroup.get(), 0.1f);
  }
  // Refilled on each call, as the raw pointers from an earlier feed may since have died.
  hungry_.clear();
  for (const auto& ref : animals)
    if (BaseAnimal* a = ref.get(); a && !a->IsMaxSize()) hungry_.push_back(a);
  // When every animal is at its largest, the food is still used up but power and panel stay as
  // they are.
  if (hungry_.empty()) return;
  hungry_[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(hungry_.size())))]->GetFood(false);
  SetIslandPower();
  CountUpPower(oldPower, islandPower);
}

namespace {
// Degrees between two unit vectors, 0 to 180.
float AngleBetween(const Vector3& a, const Vector3& b) {
  // Rounding can push the dot product of unit vectors slightly past 1, where acos would return
  // NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}
}  // namespace

void IslandControl::GetSaveCreature(IslandSave* islandSave) {
  BaseAnimal* c = islandSave ? islandSave->CreatureTransform.get() : nullptr;
  if (!c) {
    platform::Log::Warning("GetSaveCreature: the rescue record has no animal");
    return;
  }
  // Comes before the capacity check, so a rescue at a full island also counts for the tutorial.
  if (Screens().isTutorialOn()) Screens().OnGetSaveAnimal();
  const int oldPower = islandPower;
  if (c->waterRippleFX) c->waterRippleFX->SetActive(false);
  if (animalsCount() >= maxAnimalAmount) {
    c->HideEmote();
    if (FXManager::Instance) FXManager::Instance->PlaySpawnGood(c->transform()->position(), 2.0f);
    return;
  }
  c->transform()->SetParent(AnimalGroup.get());
  // Onto the island's edge on the side it came from.
  const Vector3 centre = transform()->position();
  // The direction in space: a swimmer below the deck comes in a little to the side.
  Vector3 d = c->transform()->position() - centre;
  float theta = 0.0f;
  // At the exact centre there is no direction to normalize; theta then stays 0.
  if (glm::length(d) > 1e-5f) {
    d = glm::normalize(d);
    const float alphaF = AngleBetween(d, transform()->forward());
    const float alphaR = AngleBetween(d, transform()->right());
    // The angle to forward alone cannot tell left from right. An animal due left has alphaF 90 and
    // alphaR 180, so theta is 270; due right, alphaR is 0 and theta stays 90.
    theta = alphaR > 90.0f ? 360.0f - alphaF : alphaF;
  }
  // Scale 2 puts the animal 10.5 from the centre; MoveTo then sends it to a random point within 6.
  const float r = IslandScale * 5.0f + 0.5f;
  const float rad = glm::radians(theta);
  c->transform()->position({centre.x + r * std::sin(rad), centre.y, centre.z + r * std::cos(rad)});
  c->MoveTo(GetSpawnPos(), 0.0f);
  c->ShowEmote_Get(0.0f);
  c->itsIsland = this;
  animals.emplace_back(c);
  c->SetTypeToAlly();
  c->onDamageOrDead.Bind(static_cast<IslandBase*>(this), &IslandBase::SetIslandPower);
  // islandPower itself is not stored here.
  CountUpPower(oldPower, GetIslandPower());
}


void IslandControl::OnTriggerEnter(platform::Collider* other) {
  if (!other) return;
  platform::GameObject* go = other->gameObject();
  if (go->CompareTag("IslandPiece")) {
    auto* piece = go->GetComponent<IslandPiece>();
    if (!piece || piece->isMerged) return;
    // Marked before anything else happens, so a further contact with the same piece returns above
    // and does not merge it twice.
    piece->isMerged = true;
    piece->SetMoveToMainIsland(transform(), piece->type != IslandType::Enemy);
    piece->GetEnvironment(environmentGroup.get(), 0.15f);
  } else if (go->CompareTag("Food")) {
    if (Screens().isFoodTutorialOn()) Screens().OnGetFoodIsland();
    GetFood(go->transform());
  } else if (go->CompareTag("EnemyIsland")) {
    auto* piece = go->GetComponent<IslandPiece>();
    if (!piece || piece->isMerged) return;
    piece->isMerged = true;
    OnHitEnemyIslandSequence(piece);
  }
  // "helpCreature" is the rescue sphere's; other tags mean nothing here.
}

std::vector<platform::Ref<BaseAnimal>>* IslandControl::enemies() const {
  // The opponent island's own list, shared; it stays the opponents' list after the battle, so a
  // late request gets "none" (and the animal goes back to roaming) rather than a failure.
  if (!targetIsland) return nullptr;
  // Points into the opponent island's own member, so the caller must not keep it beyond that
  // island's life.
  return &targetIsland->animals;
}

void IslandControl::FindNewEnemy(BaseAnimal* animal) {
  std::vector<platform::Ref<BaseAnimal>>* opponents = enemies();
  if (!animal || !opponents) {
    platform::Log::Warning("Cannot find enemy!");
    return;
  }
  animal->FindTarget(GetNearest(animal, *opponents));
}

void IslandControl::FindNewAlly(BaseAnimal* animal) {
  if (!animal) {
    platform::Log::Warning("Cannot find ally!");
    return;
  }
  animal->FindTarget(GetNearest(animal, animals));
}

const char* IslandControl::IslandStateName(IslandState s) {
  switch (s) {
    case IslandState::Idle: return "Idle";
    case IslandState::Battle: return "Battle";
    case IslandState::Breeding: return "Breeding";
  }
  // Reached only by a value outside the three enumerators.
  return "Idle";
}

void IslandControl::WriteState(platform::Json& out) const {
  WriteIslandState(out);
  out["state"] = IslandStateName(islandState);
  out["_targetSize"] = _targetSize;
  out["maxAnimalAmount"] = maxAnimalAmount;
  out["animalsCount"] = animalsCount();
  out["zoomSize"] = zoomSize;
  out["zoomRatioPerIsland"] = zoomRatioPerIsland;
  out["TargetZoom"] = followCamera ? platform::Json(followCamera->TargetZoom) : platform::Json(nullptr);
  out["growCount"] = growCount;
  out["targetIsland"] = platform::PathOf(targetIsland.get());
  out["isWon"] = isWon;
  // Null means no opponent island yet, while an empty array means one whose list is empty.
  out["enemies"] = enemies() ? Paths(*enemies()) : platform::Json(nullptr);
  out["respawnAnimals"] = Paths(respawnAnimals);
  out["_reviveList"] = Paths(_reviveList);
  out["afterBattleStep"] = AfterBattleStepName(afterBattleStep_);
  out["battleEndCoroutine"] = battleEndCoroutine.IsRunning();
  out["sphereRadius"] = _sphereCollider ? platform::Json(_sphereCollider->radius()) : platform::Json(nullptr);
  out["veclocitySize"] = veclocitySize;
}

}  // namespace game
