#pragma once
// The hit volume of a close-combat animal's area skill, a child of the animal.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class BaseAnimal;

class SkillBox : public platform::Component {
 public:
  platform::Ref<BaseAnimal> caster;

  // An opposing animal coming to be inside the box while it is on takes a double,
  // full-knockback hit.
  void OnTriggerEnter(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
