#pragma once
// Keeps its object on another object's position.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class ObjectFollow : public platform::Component {
 public:
  platform::Ref<platform::Transform> obj;

  void LateUpdate() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
