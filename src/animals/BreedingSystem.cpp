#include "animals/BreedingSystem.h"

#include "animals/BaseAnimal.h"
#include "platform/core/Json.h"

namespace game {

void BreedingSystem::Start() {}
void BreedingSystem::Update() {}
void BreedingSystem::BreedingCheck(const std::vector<platform::Ref<BaseAnimal>>&) {}
platform::Coroutine BreedingSystem::MatingSequence() { co_return; }
void BreedingSystem::WriteState(platform::Json&) const {}

}  // namespace game
