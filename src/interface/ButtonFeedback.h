#pragma once
// A button's press feedback: its "Pressed" animation.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Animator;
}

namespace game {

class ButtonFeedback : public platform::Component {
 public:
  platform::Ref<platform::Animator> _animator;  // taken at the first frame if not set
  bool _isMuteSFX = false;

  void OnClick();

  void Start() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
