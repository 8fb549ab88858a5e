#pragma once
// Keeps its object's forward axis pointed at the main camera (a billboard).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Camera;
}

namespace game {

class FaceCamera : public platform::Component {
 public:
  void LateUpdate() override;

 private:
  platform::Ref<platform::Camera> camera_;  // the main camera, looked up again once it is gone
};

}  // namespace game
