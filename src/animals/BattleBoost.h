#pragma once
// The player's tap boost during a battle: taps fill a gauge; above half of it the main
// island's animals hit harder and move faster with a glow, and the gauge drains back.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Image;
}

namespace game {

class BattleBoost : public platform::Component {
 public:
  float _defaultTime = 1.0f;
  float _maxBoostTime = 2.0f;
  float _boostTime = 1.0f;
  float _boostStep = 5.0f;
  float _reduceStep = 5.0f;
  bool _isBoostActive = false;
  platform::Ref<platform::Component> _boostButton;  // the boost button's feedback
  platform::Ref<platform::Image> _boostButtonFill;
  float _activateRange = 0.0f;

  void StartBooster();
  void EndBooster();
  void BoostToMax();

  void Start() override;
  void Update() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
