#pragma once
// The main island's rescue sphere: an animal waiting on a piece or a log, or swimming, is
// rescued when the sphere touches it.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Collider;
class SphereCollider;
}  // namespace platform

namespace game {

class IslandSaveCollider : public platform::Component {
 public:
  platform::Ref<platform::SphereCollider> _sphereCollider;  // found when it starts

  void Start() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
