#pragma once
// The ranged animal: stops at its reach and fires projectiles; its skill is a burst of rapid
// shots.
#include "animals/BaseAnimal.h"

namespace game {

class RangeAnimal : public BaseAnimal {
 public:
  bool testDebug = false;
  platform::Ref<platform::Transform> firingPoint;

  // Fires a copy of the species' projectile a moment after the throw starts.
  void OnAttackAction() override;
  // Builds the rapid-fire burst into `Skill`.
  void Awake() override;
  // After the shared behaviour: closes in until the opponent is within reach, then shoots.
  void Update() override;
  void WriteState(platform::Json& out) const override;

 private:
  platform::Coroutine OwlSkill();
  platform::Coroutine FireRoutine();
};

}  // namespace game
