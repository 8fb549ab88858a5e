/*
 * Moves the main island by joystick. Each frame Update reads the stick, counts touch time for the
 * tutorial, then steps the body and holds it inside the map's circle. Pausing stops all of this,
 * while switching control off stops only the movement, since touch time is counted before that
 * check.
 */
#include "islands/JoystickPlayerExample.h"

#include <cmath>

#include "levelflow/IslandManager.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

namespace game {

using platform::Vector3;

void JoystickPlayerExample::Update() {
  if (IslandManager::Instance && IslandManager::Instance->isGamePause) return;
  const float dt = platform::Time::deltaTime();
  Vector3 direction{0.0f};
  if (variableJoystick) direction = Vector3(variableJoystick->Horizontal(), 0.0f, variableJoystick->Vertical());
  const bool moving = direction.x != 0.0f || direction.z != 0.0f;

  LevelScreens& screens = Screens();
  if (moving && screens.isTutorialOn()) {
    touchTime += dt;
    if (touchTime > 1.0f) screens.SetTouchTime();
  }
  if (!m_isControllable || !moving || !rb) return;

  platform::Transform* body = rb->transform();
  // Normalizing makes a slight push as fast as a full one: at speed 15, a frame of 0.02 s moves
  // 0.3 units. The zero stick has already returned above.
  Vector3 next = body->position() + platform::math::Normalized(direction) * (speed * dt);
  if (mapRadius > 0.0f) {
    // Pulled back onto the rim along the radius, so pushing outward slides along the edge.
    const float r = std::sqrt(next.x * next.x + next.z * next.z);
    // With a radius of 100, a step to x 90, z 120 lies 150 out and is scaled by 2/3 to x 60, z 80.
    if (r > mapRadius) {
      next.x *= mapRadius / r;
      next.z *= mapRadius / r;
      if (!reachedEdge_) {
        reachedEdge_ = true;
        platform::Log::Note("Main island reached the edge of the map");
      }
    }
  }
  body->position(next);
}

void JoystickPlayerExample::isControllable(bool value) {
  m_isControllable = value;
  // Every call with false quarters the velocity again, so two calls leave a sixteenth.
  if (!value && rb) rb->velocity(rb->velocity() * 0.25f);
}

void JoystickPlayerExample::WriteState(platform::Json& out) const {
  out["speed"] = speed;
  out["variableJoystick"] = platform::PathOf(variableJoystick.get());
  out["rb"] = platform::PathOf(rb.get());
  out["m_isControllable"] = m_isControllable;
  out["touchTime"] = touchTime;
  out["mapRadius"] = mapRadius;
}

}  // namespace game
