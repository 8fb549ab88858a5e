#pragma once
// The power bubble over an island: keeps itself over the island's screen position and shows the
// island's power.
#include "platform/core/Component.h"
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

class UI_PowerPanel : public platform::Component {
 public:
  platform::Ref<platform::Transform> Obj;  // the island it keeps over
  platform::Ref<platform::Text> powerText;
  platform::Ref<platform::Image> panelImage;  // the badge that takes the ally or enemy colour
  platform::Ref<platform::Animator> _animator;  // the first child's; "Bubble" state, "hide" trigger
  platform::Ref<platform::Camera> worldCamera;
  float worldHeight = 0.0f;  // above the island's centre, world units
  bool isEnemy = false;
  int power = 0;

  void SetPowerPanel(int value);
  void SetPanelColor(const platform::Color& color);
  // true: activates the panel and plays "Bubble"; false: sets the "hide" trigger (deactivates
  // the panel when it has no animator).
  void Show(bool show);

  void Awake() override;

  void LateUpdate() override;
  void WriteState(platform::Json& out) const override;

 private:
  platform::Ref<platform::RectTransform> rect_;  // taken on the first frame
};

}  // namespace game
