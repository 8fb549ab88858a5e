#include "animals/SkillBox.h"

#include "animals/BaseAnimal.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"

namespace game {

void SkillBox::WriteState(platform::Json& out) const { out["caster"] = platform::PathOf(caster.get()); }

}  // namespace game
