#pragma once
// The close-combat animal: walks up to its opponent and bites; its skill is an area strike
// through its skill box.
#include "animals/BaseAnimal.h"

namespace platform {
class Collider;
}

namespace game {

class MeleeAnimal : public BaseAnimal {
 public:
  platform::Ref<platform::Collider> skillBox;  // off except during a skill's active moment

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
