#pragma once
// Slow drift of an enemy island over the water: a heading turned now and then, turned away by
// contacts with island areas and other enemy islands, and a chase toward the main island while
// it is near. A disabled wanderer does nothing per frame; its heading sequence keeps turning.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Collider;
}

namespace game {

class IslandWander : public platform::Component {
 public:
  float speed = 5.0f;  // distance per frame along the heading
  float directionChangeInterval = 1.0f;
  platform::Ref<platform::Transform> controller;  // the island node that moves
  float wanderTime = 0.0f;
  platform::Vector3 direction{0.0f, 0.0f, 1.0f};
  float chaseSpeed = 2.0f;  // units per second
  bool isHitWall = false;
  float chasingRadius = 30.0f;
  platform::Ref<platform::Transform> target;  // the main island while chasing
  float chasingTimer = 0.0f;
  float chasingDuration = 5.0f;

  void Awake() override;
  // The random first heading is drawn here, after the map has been laid out, so the layout's
  // own draws do not depend on how many wanderers it has placed.
  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;

 private:
  platform::Coroutine HeadingSequence();
  // True when `obstacle` already turned this island within the last second: every volume of
  // this island reports the same obstacle, and each turn about would undo the one before.
  bool TurnedByLately(platform::GameObject* obstacle) const;

  platform::Ref<platform::GameObject> _lastObstacle;
  double _lastTurnTime = 0.0;
};

}  // namespace game
