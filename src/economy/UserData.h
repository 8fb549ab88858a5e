#pragma once
// The gold store: the only way gold changes. Kept in the persistent store under "savedGold";
// earnings count up on the HUD's gold counter.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace platform {
class Text;
}

namespace game {

class UserData : public platform::Component {
 public:
  static platform::Ref<UserData> Instance;  // every new store takes the slot

  std::string goldPrefs = "savedGold";
  mutable int _gold = 0;  // refreshed from the store on every read
  int goldGain = 0;
  bool isUseDebugGold = false;
  int debugGold = 0;
  platform::Coroutine goldRountine;
  platform::Ref<platform::Text> tmp_gold;
  float tempGold = 0.0f;
  float diffGold = 0.0f;
  float goldAnimateDuration = 1.0f;

  int gold() const;
  void gold(int value);
  // Earns gold with a count-up on the counter.
  void GetGold(int goldAmount);
  // Adds `goldAmount` (a price comes in negative) and shows the new total at once.
  void SpendGold(int goldAmount);
  void Initialize() {}

  // The figure the counter shows: during a count-up, the running figure.
  void ShowGold(int value);

  void Awake() override;
  void OnDestroy() override;
  void WriteState(platform::Json& out) const override;

 private:
  platform::Coroutine CountUp();
};

}  // namespace game
