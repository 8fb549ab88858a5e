#pragma once
// The in-level HUD: the top bar's enemy counter ("left/total", or "Boss!" on boss levels), the
// enemy info shown once play starts, the power panels over the main and enemy islands, the
// emote bubbles over animals and the short-lived gold bubble.
#include <string>
#include <vector>

#include "animals/EmoteController.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Camera;
class Text;
}  // namespace platform

namespace game {

class UI_PowerPanel;
class UI_follow_worldObject;

class UIManager : public platform::Component {
 public:
  static platform::Ref<UIManager> Instance;  // the first HUD keeps the slot while it exists

  platform::Ref<platform::Text> enemyCountText;
  platform::Ref<platform::GameObject> enemyInfo;      // the counter's group in the top bar
  platform::Ref<platform::Transform> powerPanelGroup;  // parent of the power panels
  platform::Ref<UI_PowerPanel> powerPanelTemplate;    // copied for each island
  platform::Ref<platform::Camera> worldCamera;
  platform::Ref<platform::Transform> _emoteGroup;  // parent of emote bubbles and gold bubbles
  // One bubble template per emote, in the order of EmoteController::Emote.
  platform::Ref<UI_follow_worldObject> _alertEmote, _heartEmote, _growthEmote, _mateEmote, _bornEmote,
      _getEmote, _saveEmote;
  platform::Ref<UI_follow_worldObject> _goldBubble;  // has a text among its children
  bool isBossLevel = false;
  platform::Color _allyColor{0.16f, 0.59f, 1.0f, 1.0f};
  platform::Color _enemyColor{0.94f, 0.24f, 0.27f, 1.0f};

  void SetEnemyIslandAmount(const std::string& amountText);
  void ShowEnemyInfo(bool show);
  // A power panel over `island`, marked as an enemy panel for enemy islands.
  UI_PowerPanel* AddPowerPanel(platform::GameObject* island, bool isEnemy);
  // A new bubble for `emoteType` under the emote group, as inactive as its template; null when
  // the emote has no template.
  UI_follow_worldObject* GetEmote(EmoteController::Emote emoteType);
  // "+ " and the amount over `objPos` for 1.5 s.
  void ShowGoldBubble(const platform::Vector3& objPos, const std::string& goldAmountText);

  static constexpr float kGoldBubbleLifetime = 1.5f;

  void Awake() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
