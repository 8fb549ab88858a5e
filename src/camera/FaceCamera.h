#pragma once
// Keeps its object's forward axis pointed at the main camera (a billboard).
#include "platform/core/Component.h"

namespace game {

class FaceCamera : public platform::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
