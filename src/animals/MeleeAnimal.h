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

  // Bites the opponent; the hit effect follows a moment later at the contact point.
  void OnAttackAction() override;
  // Builds the area strike into `Skill`.
  void Awake() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void OnTriggerStay(platform::Collider* other) override;
  void OnTriggerExit(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;

 private:
  // Whether `other` is the current opponent's hit box.
  bool IsOpponentHitBox(platform::Collider* other) const;
  platform::Coroutine MeleeSkill();
  platform::Coroutine HitEffectRoutine();
};

}  // namespace game
