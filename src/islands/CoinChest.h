#pragma once
// A chest of gold: on the map (collected when the main island touches it) or the reward of a
// won battle (collects itself after a short wait on the level's last battle).
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace platform {
class Collider;
}

namespace game {

class CoinChest : public platform::Component {
 public:
  int coinAmount = 0;
  platform::Ref<platform::Transform> chestObj;

  void AutoCollectChest();
  platform::Coroutine OnAutoCollectChest();
  void Start() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;

 private:
  void Collect();
  bool collected_ = false;  // a contact and the timed collection may land in one frame
};

}  // namespace game
