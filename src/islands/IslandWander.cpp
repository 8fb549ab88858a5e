#include "islands/IslandWander.h"

#include "islands/IslandControl.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {
constexpr double kSameObstacleTime = 1.0;

bool IsPaused() { return IslandManager::Instance && IslandManager::Instance->isGamePause; }

platform::Vector3 TurnedBy(const platform::Vector3& v, float degrees) {
  return platform::math::AngleAxis(degrees, platform::kVectorUp) * v;
}
}  // namespace

void IslandWander::Awake() { wanderTime = directionChangeInterval; }

void IslandWander::Start() {
  direction = platform::math::Normalized(
      platform::Vector3{platform::Random::Range(0.0f, 1.0f), 0.0f, platform::Random::Range(0.0f, 1.0f)});
  // Both draws at 0 leave no heading: keep the construction one.
  if (direction == platform::Vector3(0.0f)) direction = {0.0f, 0.0f, 1.0f};
  directionChangeInterval = wanderTime * platform::Random::Range(0.9f, 1.1f);
  StartCoroutine(HeadingSequence());
}

platform::Coroutine IslandWander::HeadingSequence() {
  for (;;) {
    if (IsPaused()) co_await platform::NextFrame{};
    // A contact turn since the last timed one stands in for this turn, once. The flag is
    // cleared here, after the check: cleared at the end of the wait, it would never be seen.
    if (!isHitWall) direction = TurnedBy(direction, platform::Random::Range(-45.0f, 45.0f));
    isHitWall = false;
    directionChangeInterval = platform::Random::Range(5.0f, 12.0f);
    co_await platform::WaitForSeconds{directionChangeInterval};
  }
}

void IslandWander::Update() {
  if (IsPaused() || !controller) return;
  const float dt = platform::Time::deltaTime();
  platform::Transform* mainIsland = IslandControl::Instance ? IslandControl::Instance->transform() : nullptr;

  if (!target && mainIsland &&
      platform::math::Distance(controller->position(), mainIsland->position()) < chasingRadius) {
    target = mainIsland;
    chasingTimer = chasingDuration;
  }
  if (chasingTimer > 0.0f) {
    chasingTimer -= dt;
    if (chasingTimer <= 0.0f) target = nullptr;
  }

  if (!target) {
    // Per frame, not per second: the drift is tuned for the game's 60 frames per second.
    controller->Translate(direction * speed, false);
  } else {
    controller->position(platform::math::MoveTowards(controller->position(), target->position(), chaseSpeed * dt));
  }
}

void IslandWander::OnTriggerEnter(platform::Collider* other) {
  if (!other || !controller) return;
  platform::GameObject* go = other->gameObject();
  // Every volume of this island reports here too; its own area and body are no obstacle.
  if (go->transform() == controller.get() || go->transform()->IsChildOf(controller.get())) return;
  const bool area = go->CompareTag("IslandArea");
  if (!area && !go->CompareTag("EnemyIsland")) return;
  platform::Rigidbody* body = other->attachedRigidbody();
  platform::GameObject* obstacle = body ? body->gameObject() : go;
  if (TurnedByLately(obstacle)) return;
  const float turn = platform::Random::Range(-45.0f, 45.0f);
  direction = TurnedBy(direction, area ? turn - 180.0f : turn);
  isHitWall = true;
  _lastObstacle = obstacle;
  _lastTurnTime = platform::Time::time();
}

bool IslandWander::TurnedByLately(platform::GameObject* obstacle) const {
  return _lastObstacle.get() == obstacle && platform::Time::time() - _lastTurnTime < kSameObstacleTime;
}

void IslandWander::WriteState(platform::Json& out) const {
  out["speed"] = speed;
  out["directionChangeInterval"] = directionChangeInterval;
  out["controller"] = platform::PathOf(controller.get());
  out["wanderTime"] = wanderTime;
  out["direction"] = {direction.x, direction.y, direction.z};
  out["chaseSpeed"] = chaseSpeed;
  out["isHitWall"] = isHitWall;
  out["chasingRadius"] = chasingRadius;
  out["target"] = platform::PathOf(target.get());
  out["chasingTimer"] = chasingTimer;
  out["chasingDuration"] = chasingDuration;
}

}  // namespace game
