#include "animals/MeleeAnimal.h"

#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/Collider.h"

namespace game {

void MeleeAnimal::WriteState(platform::Json& out) const {
  BaseAnimal::WriteState(out);
  out["skillBox"] = platform::PathOf(skillBox.get());
}

}  // namespace game
