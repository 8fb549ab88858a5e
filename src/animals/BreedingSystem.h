#pragma once
// Mating on the main island: every few seconds two grown animals of one species that are not
// cooling down are chosen; they stop and face each other for the mating time, and a newborn of
// their species appears between them. One mating at a time; none while the island is full, in
// battle or the game is paused.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace game {

class BaseAnimal;

class BreedingSystem : public platform::Component {
 public:
  float matingCD = 5.0f;
  float _breedingCD = 15.0f;
  double breedingTimer = 0.0;  // game time of the next check
  bool isBreeding = false;
  std::vector<platform::Ref<BaseAnimal>> pregnantAnimals;
  float matchTimerCount = 0.0f;
  float mateDuration = 5.0f;
  bool _isIgnoreSize = false;      // set in the scene
  bool _isWalkToGiveBirth = false;  // set in the scene
  std::vector<platform::Ref<BaseAnimal>> eligibleAnimals;

  // One check over `animals` (the main island's list): picks a pair and starts the mating.
  void BreedingCheck(const std::vector<platform::Ref<BaseAnimal>>& animals);
  platform::Coroutine MatingSequence();

  void Start() override;
  void Update() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
