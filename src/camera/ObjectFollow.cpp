/*
 * Copies the position of `obj` in LateUpdate, after the frame's Update calls; without one, the
 * object stays put.
 */
#include "camera/ObjectFollow.h"

#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"

namespace game {

void ObjectFollow::LateUpdate() {
  if (obj) transform()->position(obj->position());
}

void ObjectFollow::WriteState(platform::Json& out) const { out["obj"] = platform::PathOf(obj.get()); }

}  // namespace game
