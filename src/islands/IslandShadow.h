#pragma once
// An island's shadow sprite: the flow manager's boss shadow colour on boss levels, else its
// shadow colour.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class IslandShadow : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> _sprite;

  void Start() override;
};

}  // namespace game
