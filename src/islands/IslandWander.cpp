#include "islands/IslandWander.h"

#include "platform/core/Json.h"

namespace game {

void IslandWander::Awake() {}
void IslandWander::Update() {}
void IslandWander::OnTriggerEnter(platform::Collider*) {}
void IslandWander::WriteState(platform::Json&) const {}
platform::Coroutine IslandWander::HeadingSequence() { co_return; }

}  // namespace game
