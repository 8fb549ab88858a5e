/*
 * Chooses pairs on the main island and carries each mating through to a newborn. Update runs
 * BreedingCheck when breedingTimer expires; the check stores its pair in pregnantAnimals and
 * starts MatingSequence, a coroutine spread over many frames. isBreeding is the lock between them:
 * the sequence sets it and Update does nothing while it is set, so each exit after that point has
 * to clear it. Animals can be destroyed during any wait, which is why the sequence tests its
 * partners again after resuming.
 */
#include "animals/BreedingSystem.h"

// An aborted mating (a partner destroyed before the birth) clears `isBreeding` and returns the
// surviving partner to Idling, so one lost animal does not stop breeding for the rest of the
// level. The alternative, leaving the flag set, would block every later mating.

#include <string>

#include "animals/BaseAnimal.h"
#include "designdata/CreatureData.h"
#include "designdata/GameSettingsData.h"
#include "generation/LevelGenerator.h"
#include "islands/IslandControl.h"
#include "levelflow/GameSettings.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"

namespace game {

namespace {
// The partners walk toward each other until they are this close (walking variant).
constexpr float kWalkMeetDistance = 6.0f;
constexpr float kWalkTrackTime = 10.0f;
constexpr float kBirthDelay = 0.35f;
constexpr float kSettleDelay = 0.1f;

// Points into the animal's species record instead of copying the name, so the result is usable
// only while that record lives. Null means no animal or no record, and callers skip it.
const std::string* SpeciesOf(const BaseAnimal* animal) {
  return animal && animal->creatureData ? &animal->creatureData->creatureName : nullptr;
}

platform::Json Paths(const std::vector<platform::Ref<BaseAnimal>>& list) {
  platform::Json out = platform::Json::array();
  for (const auto& a : list) out.push_back(platform::PathOf(a.get()));
  return out;
}
}  // namespace

void BreedingSystem::Start() {
  // The first check waits one full matingCD. Without a settings record the durations keep their
  // member defaults.
  breedingTimer = platform::Time::time() + matingCD;
  if (GameSettings::Instance && GameSettings::Instance->settingsData) {
    _breedingCD = GameSettings::Instance->settingsData->breedingCD;
    mateDuration = GameSettings::Instance->settingsData->matingDuration;
  }
}

void BreedingSystem::Update() {
  if (IslandManager::Instance && IslandManager::Instance->isGamePause) return;
  IslandControl* main = IslandControl::Instance.get();
  if (!main || main->isAnimalMax()) return;
  // The timer is left alone during a mating. If it runs out meanwhile, the next check comes on the
  // first Update that passes these tests, not a further matingCD later.
  if (platform::Time::time() < breedingTimer || isBreeding) return;
  BreedingCheck(main->animals);
  // Restarted whether or not a pair was found, so a fruitless search is not repeated each frame.
  breedingTimer = platform::Time::time() + matingCD;
}

void BreedingSystem::BreedingCheck(const std::vector<platform::Ref<BaseAnimal>>& animals) {
  if (IslandControl::Instance && IslandControl::Instance->IsBattle()) return;

  // Eligible means larger than S, unless _isIgnoreSize is set, and with no cooldown left.
  eligibleAnimals.clear();
  for (const auto& a : animals)
    if (a && (a->size > BaseAnimal::Size::S || _isIgnoreSize) && a->pregnantCD <= 0.0f) eligibleAnimals.push_back(a);

  // The first eligible animal whose species another eligible animal shares.
  const std::string* species = nullptr;
  // List order decides. For species A, B, B, A the first A finds its match at the end, so A is
  // chosen although the two B animals stand next to each other. `species` points into a record
  // held by an eligible animal, so the list must not change before the pair is picked.
  for (size_t i = 0; i < eligibleAnimals.size() && !species; ++i) {
    const std::string* name = SpeciesOf(eligibleAnimals[i].get());
    if (!name) continue;
    for (size_t j = 0; j < eligibleAnimals.size(); ++j) {
      const std::string* other = SpeciesOf(eligibleAnimals[j].get());
      if (j != i && other && *other == *name) {
        species = name;
        break;
      }
    }
  }
  if (!species) return;

  pregnantAnimals.clear();
  // Takes the first two of the species; the search above has proved that two exist. The cooldown
  // starts here, before the mating, so a mating that is aborted still costs both partners their
  // wait.
  for (const auto& a : eligibleAnimals) {
    if (pregnantAnimals.size() == 2) break;
    const std::string* name = SpeciesOf(a.get());
    if (!name || *name != *species) continue;
    a->pregnantCD = _breedingCD;
    pregnantAnimals.push_back(a);
  }

  if (Screens().isMatingTutorialOn()) Screens().OnStartMating();
  StartCoroutine(MatingSequence());
}

platform::Coroutine BreedingSystem::MatingSequence() {
  if (pregnantAnimals.size() < 2) co_return;
  // Local copies keep this mating's pair fixed across the waits, whatever happens to the member
  // list. They live in the coroutine's frame, so `abort` can capture them by reference.
  const platform::Ref<BaseAnimal> p0 = pregnantAnimals[0];
  const platform::Ref<BaseAnimal> p1 = pregnantAnimals[1];
  // A partner gone: the survivor is freed and later matings stay possible.
  auto abort = [&] {
    // Only a partner still in Breeding is reset; one that has since moved to another state keeps
    // it.
    for (BaseAnimal* p : {p0.get(), p1.get()})
      if (p && p->state() == BaseAnimal::State::Breeding) p->state(BaseAnimal::State::Idling);
    isBreeding = false;
  };
  if (!p0 || !p1) {
    abort();
    co_return;
  }

  isBreeding = true;
  matchTimerCount = mateDuration;
  for (BaseAnimal* p : {p0.get(), p1.get()}) {
    p->state(BaseAnimal::State::Breeding);
    // The emote is timed half a second longer than the facing phase: 5.5 s for a mating of 5 s.
    p->ShowEmote_Mate(matchTimerCount + 0.5f);
    p->StopMove(0.0f, false);
  }

  while (matchTimerCount > 0.0f) {
    // Tested before the partners are used, since either may have gone while the coroutine waited
    // for this frame.
    if (!p0 || !p1) {
      abort();
      co_return;
    }
    matchTimerCount -= platform::Time::deltaTime();
    p0->LookAtTarget(p1->transform());
    p1->LookAtTarget(p0->transform());
    co_await platform::NextFrame{};
  }

  if (_isWalkToGiveBirth && p0 && p1) {
    // Halfway between the partners: at x = 2 for p1 and x = 10 for p0 this gives 2 + 8 * 0.5 = 6.
    const platform::Vector3 meet = p1->transform()->position() +
                                   (p0->transform()->position() - p1->transform()->position()) * 0.5f;
    p0->MoveToTrack(meet, kWalkTrackTime, true);
    p1->MoveToTrack(meet, kWalkTrackTime, true);
    for (;;) {
      if (!p0 || !p1) {
        abort();
        co_return;
      }
      const float apart = platform::math::Distance(p0->transform()->position(), p1->transform()->position());
      platform::Log::Note("mating partners " + std::to_string(apart) + " apart");
      if (apart <= kWalkMeetDistance) break;
      // A breeding animal follows no tracker by itself: steer its agent here.
      for (BaseAnimal* p : {p0.get(), p1.get()})
        if (p->_agent && p->_agent->enabled() && p->roamTracker) p->_agent->SetDestination(p->roamTracker->position());
      co_await platform::NextFrame{};
    }
    p0->StopMove(0.0f, false);
    p1->StopMove(0.0f, false);
  }

  co_await platform::WaitForSeconds{kBirthDelay};
  if (!p0 || !p1) {
    abort();
    co_return;
  }

  // Positions are read after the delay, so the birth place matches where the partners stand now.
  const platform::Vector3 a = p0->transform()->position();
  const platform::Vector3 b = p1->transform()->position();
  const platform::Vector3 midpoint = b + (a - b) * 0.5f;
  platform::Ref<BaseAnimal> baby;
  IslandControl* main = IslandControl::Instance.get();
  if (LevelGenerator::Instance) {
    // false: the generator adds the random offset within 3 units.
    baby = LevelGenerator::Instance->AddNewAnimal(p0->creatureData, midpoint, false);
  } else {
    platform::Log::Warning("BreedingSystem: no level generator to make the newborn");
  }
  // Without a newborn the sequence still runs to its end, so the partners are released and the
  // lock is cleared.
  if (baby && main) {
    baby->itsIsland = main;
    baby->SetTypeToAlly();
    main->AddAnimal(baby.get());
    // Damage to the newborn or its death now makes the island recount its power; the direct call
    // below counts the newborn itself at once.
    baby->onDamageOrDead.Bind(static_cast<IslandBase*>(main), &IslandBase::SetIslandPower);
    main->SetIslandPower();
  }

  co_await platform::WaitForSeconds{kSettleDelay};
  if (baby) baby->state(BaseAnimal::State::Idling);
  for (BaseAnimal* p : {p0.get(), p1.get()})
    if (p) p->state(BaseAnimal::State::Idling);
  // Cleared last, so no new check can run before both partners are out of the Breeding state.
  isBreeding = false;
}

void BreedingSystem::WriteState(platform::Json& out) const {
  out["matingCD"] = matingCD;
  out["_breedingCD"] = _breedingCD;
  out["breedingTimer"] = breedingTimer;
  out["isBreeding"] = isBreeding;
  out["pregnantAnimals"] = Paths(pregnantAnimals);
  out["matchTimerCount"] = matchTimerCount;
  out["mateDuration"] = mateDuration;
  out["_isIgnoreSize"] = _isIgnoreSize;
  out["_isWalkToGiveBirth"] = _isWalkToGiveBirth;
  out["eligibleAnimals"] = Paths(eligibleAnimals);
}

}  // namespace game
