#include "islands/IslandFence.h"

#include "platform/core/Json.h"

namespace game {

void IslandFence::Start() {}
void IslandFence::InstantiateCircle() {}
void IslandFence::RebuildFence() {}
platform::Coroutine IslandFence::OnRebuildFence() { co_return; }
void IslandFence::OnToggleFallOff(bool, float) {}
platform::Coroutine IslandFence::ToggleFallOffRoutine(bool, float) { co_return; }
void IslandFence::WriteState(platform::Json&) const {}
void FallOffCollider::OnTriggerEnter(platform::Collider*) {}
void FenceCollider::OnTriggerEnter(platform::Collider*) {}

}  // namespace game
