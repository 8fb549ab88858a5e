#pragma once
// The ring of fence posts around an island, built from the "Fence" post template: the posts'
// fall-off edges are switched on during a battle, so an animal knocked across the edge falls
// into the water. The main island scales the fence node with its growing size.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace game {

class IslandBase;

class IslandFence : public platform::Component {
 public:
  platform::Ref<IslandBase> island;  // set in the scene
  float radius = 0.0f;
  float fence_offset = 0.0f;  // set in the scene; times the island's scale once started
  float fOffset = 0.0f;
  float _islandScale = 0.0f;
  platform::Ref<platform::GameObject> postTemplate;  // the resource "Fence"
  int pieceCount = 30;

  void InstantiateCircle();
  // Lays out a new ring for the island's current scale after 2 s.
  void RebuildFence();
  platform::Coroutine OnRebuildFence();
  // After `duration` s every post's fall-off edge is made active (`isOn`) or inactive.
  void OnToggleFallOff(bool isOn, float duration);
  platform::Coroutine ToggleFallOffRoutine(bool isOn, float duration);

  void Start() override;
  void WriteState(platform::Json& out) const override;
};

// An animal's fall-off sensor (a child of the animal): touching a "FallOff" edge makes the
// animal fall off, and the sensor switches itself off.
class FallOffCollider : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider* other) override;
};

// Hides its own object where it overlaps a fence or ground.
class FenceCollider : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace game
