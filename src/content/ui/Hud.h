#pragma once
// The in-level HUD canvas and the start screen: the top bar (level, enemy counter, gold), the
// power panel template, the emote bubble and gold bubble templates, the floating joystick over
// the lower screen and the start button.
// The game scene and the layout showcase both build it here.
#include <string>

#include "animals/EmoteController.h"
#include "platform/core/GameObject.h"

namespace platform {
class Animator;
class Button;
class Camera;
class Joystick;
class Text;
}  // namespace platform

namespace game {
class UIManager;
class UI_PowerPanel;
class UI_follow_worldObject;
}  // namespace game

namespace content::ui {

// Name of the power panel template (built once per runtime, copied by UIManager::AddPowerPanel).
inline constexpr const char* kPowerPanelTemplate = "PowerPanel";

struct HudDef {
  std::string name = "MainCanvas";
  int level = 1;
  bool isBossLevel = false;
  platform::Camera* worldCamera = nullptr;  // null: the main camera
};

struct Hud {
  platform::GameObject* canvas = nullptr;
  game::UIManager* manager = nullptr;
  platform::Text* level = nullptr;
  platform::GameObject* enemyInfo = nullptr;  // hidden until play starts
  platform::Text* enemyCount = nullptr;
  platform::Text* gold = nullptr;
  platform::Transform* powerPanelGroup = nullptr;
  game::UI_PowerPanel* powerPanelTemplate = nullptr;
  platform::Transform* emoteGroup = nullptr;  // emote bubbles and gold bubbles
  game::UI_follow_worldObject* goldBubble = nullptr;
  platform::Joystick* joystick = nullptr;
  platform::Button* start = nullptr;  // the object "startButton"
  platform::Animator* startAnimator = nullptr;  // "hide" trigger, idle pulse
};

Hud BuildHud(const HudDef& def = {});

// The power panel template, built on first use in the current runtime.
game::UI_PowerPanel* PowerPanelTemplate();
// The bubble template of `emote` (inactive; its first child "Bubble" pops in and shrinks out on
// "hide"), built on first use in the current runtime.
game::UI_follow_worldObject* EmoteTemplate(game::EmoteController::Emote emote);
// The gold bubble template: "+ amount" in gold over a coin.
game::UI_follow_worldObject* GoldBubbleTemplate();

}  // namespace content::ui
