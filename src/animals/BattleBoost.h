#pragma once
// The player's tap boost during a battle: taps fill a gauge; above half of it the main
// island's animals hit harder (and less often) with a glow, and the gauge drains back.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Image;
}

namespace game {

class ButtonFeedback;

class BattleBoost : public platform::Component {
 public:
  float _defaultTime = 1.0f;
  float _maxBoostTime = 2.0f;
  float _boostTime = 1.0f;
  float _boostStep = 5.0f;
  float _reduceStep = 5.0f;
  bool _isBoostActive = false;
  platform::Ref<ButtonFeedback> _boostButton;
  platform::Ref<platform::Image> _boostButtonFill;
  float _activateRange = 0.0f;

  void StartBooster();
  void EndBooster();
  void BoostToMax();
  // Switches the boost on above the activate range and off once the gauge is empty.
  void ActivateBooster();

  void Start() override;
  void Update() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
