#pragma once
// The power bubble over an island: keeps itself over the island's screen position and shows the
// island's power.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Camera;
class Text;
}  // namespace platform

namespace game {

class UI_PowerPanel : public platform::Component {
 public:
  platform::Ref<platform::Transform> Obj;  // the island it keeps over
  platform::Ref<platform::Text> powerText;
  platform::Ref<platform::Camera> worldCamera;
  float worldHeight = 0.0f;  // above the island's centre, world units
  bool isEnemy = false;
  int power = 0;

  void SetPowerPanel(int value);
  void Show(bool show);

  void LateUpdate() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
