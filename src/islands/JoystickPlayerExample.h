#pragma once
// The island mover on the main island: any non-zero joystick deflection moves the island's body
// at full `speed` along the world axes, by setting its position.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Joystick;
class Rigidbody;
}  // namespace platform

namespace game {

class JoystickPlayerExample : public platform::Component {
 public:
  float speed = 15.0f;
  platform::Ref<platform::Joystick> variableJoystick;
  platform::Ref<platform::Rigidbody> rb;
  bool m_isControllable = true;
  float touchTime = 0.0f;
  // The island's centre stays within this distance of the map centre (the world origin); 0: no
  // limit. Set by the scene from the map's size.
  float mapRadius = 0.0f;

  bool isControllable() const { return m_isControllable; }
  // Switching steering off keeps a quarter of the body's velocity.
  void isControllable(bool value);

  void Update() override;
  void WriteState(platform::Json& out) const override;

 private:
  bool reachedEdge_ = false;  // the edge note is written once
};

}  // namespace game
