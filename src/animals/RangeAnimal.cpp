#include "animals/RangeAnimal.h"

#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"

namespace game {

void RangeAnimal::WriteState(platform::Json& out) const {
  BaseAnimal::WriteState(out);
  out["testDebug"] = testDebug;
  out["firingPoint"] = platform::PathOf(firingPoint.get());
}

}  // namespace game
