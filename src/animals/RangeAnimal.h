#pragma once
// The ranged animal: stops at its reach and fires projectiles; its skill is a burst of rapid
// shots.
#include "animals/BaseAnimal.h"

namespace game {

class RangeAnimal : public BaseAnimal {
 public:
  bool testDebug = false;
  platform::Ref<platform::Transform> firingPoint;

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
