#include "islands/IslandSaveCollider.h"

#include "platform/core/Json.h"

namespace game {

void IslandSaveCollider::Start() {}
void IslandSaveCollider::OnTriggerEnter(platform::Collider*) {}
void IslandSaveCollider::WriteState(platform::Json&) const {}

}  // namespace game
