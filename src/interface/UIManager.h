#pragma once
// The in-level HUD: the top bar's enemy counter ("left/total", or "Boss!" on boss levels), the
// enemy info shown once play starts, and the power panels over the main and enemy islands.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Camera;
class Text;
}  // namespace platform

namespace game {

class UI_PowerPanel;

class UIManager : public platform::Component {
 public:
  static platform::Ref<UIManager> Instance;  // the first HUD keeps the slot while it exists

  platform::Ref<platform::Text> enemyCountText;
  platform::Ref<platform::GameObject> enemyInfo;      // the counter's group in the top bar
  platform::Ref<platform::Transform> powerPanelGroup;  // parent of the power panels
  platform::Ref<UI_PowerPanel> powerPanelTemplate;    // copied for each island
  platform::Ref<platform::Camera> worldCamera;
  bool isBossLevel = false;
  platform::Color _allyColor{0.16f, 0.59f, 1.0f, 1.0f};
  platform::Color _enemyColor{0.94f, 0.24f, 0.27f, 1.0f};

  void SetEnemyIslandAmount(const std::string& amountText);
  void ShowEnemyInfo(bool show);
  // A power panel over `island`, marked as an enemy panel for enemy islands.
  UI_PowerPanel* AddPowerPanel(platform::GameObject* island, bool isEnemy);

  void Awake() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
