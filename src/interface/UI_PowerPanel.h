#pragma once
// The power bubble over an island: keeps itself over the island's screen position and shows the
// island's power.
#include "interface/UI_follow_worldObject.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Animator;
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class UI_PowerPanel : public UI_follow_worldObject {
 public:
  platform::Ref<platform::Text> powerText;
  platform::Ref<platform::Image> panelImage;  // the badge that takes the ally or enemy colour
  platform::Ref<platform::Animator> _animator;  // the first child's; "Bubble" state, "hide" trigger
  bool isEnemy = false;
  int power = 0;

  void SetPowerPanel(int value);
  void SetPanelColor(const platform::Color& color);
  // true: activates the panel and plays "Bubble"; false: sets the "hide" trigger (deactivates
  // the panel when it has no animator).
  void Show(bool show);
  // Counts the shown power up from `from` by `valueChange` over about a second ("BubbleStill"
  // restarts); a second count runs beside a running one.
  void IncreaseOvertime(float from, float valueChange);

  void Awake() override;
  void WriteState(platform::Json& out) const override;

 private:
  platform::Coroutine CountUp(float from, float valueChange);
};

}  // namespace game
