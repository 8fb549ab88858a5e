#pragma once
// The hit volume of a close-combat animal's area skill, a child of the animal.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class BaseAnimal;

class SkillBox : public platform::Component {
 public:
  platform::Ref<BaseAnimal> caster;

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
