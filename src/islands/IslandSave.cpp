/*
 * Writes a rescue record's state: the piece's fields first, then the animal's path and the
 * record's name.
 */
#include "islands/IslandSave.h"

#include "animals/BaseAnimal.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"

namespace game {

void IslandSave::WriteState(platform::Json& out) const {
  IslandPiece::WriteState(out);
  out["CreatureTransform"] = platform::PathOf(CreatureTransform.get());
  out["objName"] = objName;
}

}  // namespace game
