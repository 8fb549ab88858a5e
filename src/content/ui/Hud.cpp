#include "content/ui/Hud.h"

#include "content/look/Palette.h"
#include "content/look/UIKit.h"
#include "interface/UIManager.h"
#include "interface/UI_PowerPanel.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Sprite.h"

namespace content::ui {

using namespace platform;
using namespace content::look;

namespace {

// Height of the top bar and of the joystick's catch area, canvas units / fraction of the screen.
constexpr float kTopBarHeight = 150.0f;
constexpr float kJoystickAreaTop = 0.72f;

AnimationClipPtr Combined(const std::string& name, std::initializer_list<AnimationClipPtr> parts) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->loop = false;
  clip->length = 0.0f;
  for (const auto& part : parts) {
    clip->length = std::max(clip->length, part->length);
    clip->tracks.insert(clip->tracks.end(), part->tracks.begin(), part->tracks.end());
  }
  return clip;
}

// The start button: a slow breathing pulse while it waits, and a pop-and-fade when "hide" is set.
AnimatorControllerPtr StartButtonController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "StartButton";
    c->AddState("Idle", clips::Pulse(0.06f, 1.4f));
    c->AddState("Hide", Combined("Hide", {clips::Shrink(0.3f), clips::Fade(1.0f, 0.0f, 0.3f)}));
    c->AddTrigger("hide");
    c->AddTransition("", "Hide").conditions.push_back({"hide", AnimatorCondition::Mode::Trigger});
    c->defaultState = "Idle";
    return c;
  }();
  return controller;
}

// A power panel pops up ("Bubble"), rests ("BubbleStill") and shrinks away on "hide".
AnimatorControllerPtr PowerPanelController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "PowerPanel";
    c->AddState("Bubble", clips::Pop(0.35f));
    c->AddState("BubbleStill", clips::Idle());
    c->AddState("Hide", clips::Shrink(0.25f));
    c->AddTrigger("hide");
    auto& rest = c->AddTransition("Bubble", "BubbleStill");
    rest.hasExitTime = true;
    rest.exitTime = 1.0f;
    rest.duration = 0.0f;
    c->AddTransition("", "Hide").conditions.push_back({"hide", AnimatorCondition::Mode::Trigger});
    c->defaultState = "Bubble";
    return c;
  }();
  return controller;
}

Text* BuildTopBar(Transform* canvas, const HudDef& def, Hud& hud) {
  namespace p = palette;
  Image* bar = MakePanel(canvas, "TopPanel", Color{1.0f, 1.0f, 1.0f, 0.92f});
  bar->raycastTarget = false;
  bar->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {1010.0f, kTopBarHeight});
  Text* level = MakeText(bar->transform(), "LevelText", "Level " + std::to_string(def.level), 58.0f, p::kButtonOrange);
  level->alignment = TextAnchor::MiddleLeft;
  level->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {44.0f, 0.0f}, {320.0f, 100.0f});

  RectTransform* enemyInfo = MakeRect(bar->transform(), "EnemyInfo");
  enemyInfo->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 110.0f});
  auto* icon = MakeRect(enemyInfo->transform(), "EnemyIcon")->gameObject()->AddComponent<Image>();
  icon->sprite = sprites::Circle(128);
  icon->color = def.isBossLevel ? p::kBoss : p::kEnemy;
  icon->raycastTarget = false;
  icon->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {96.0f, 96.0f});
  auto* star = MakeRect(icon->transform(), "Star")->gameObject()->AddComponent<Image>();
  star->sprite = sprites::Star(128);
  star->raycastTarget = false;
  star->rectTransform()->Stretch(16.0f, 16.0f, 16.0f, 16.0f);
  // The counter wears the colour of what is left to beat, so it reads on the white bar.
  Text* counter = MakeText(enemyInfo->transform(), "EnemyIslandAmount", "", 60.0f,
                           def.isBossLevel ? p::kBoss : p::kEnemy);
  counter->alignment = TextAnchor::MiddleLeft;
  counter->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {120.0f, 0.0f}, {190.0f, 100.0f});
  // Play shows the counter; the start screen keeps the bar to the level and the gold.
  enemyInfo->gameObject()->SetActive(false);
  hud.enemyInfo = enemyInfo->gameObject();
  hud.enemyCount = counter;

  RectTransform* gold = MakeRect(bar->transform(), "Gold");
  gold->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-36.0f, 0.0f}, {260.0f, 110.0f});
  auto* coin = MakeRect(gold->transform(), "Coin")->gameObject()->AddComponent<Image>();
  coin->sprite = sprites::Circle(128);
  coin->color = p::kGold;
  coin->raycastTarget = false;
  coin->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
  auto* coinRing = MakeRect(coin->transform(), "Ring")->gameObject()->AddComponent<Image>();
  coinRing->sprite = sprites::Ring(128, 0.14f);
  coinRing->color = p::kGoldDark;
  coinRing->raycastTarget = false;
  coinRing->rectTransform()->Stretch(10.0f, 10.0f, 10.0f, 10.0f);
  const int savedGold = KeyValueStore::GetInt("savedGold", 0);
  hud.gold = MakeText(gold->transform(), "GoldAmount", std::to_string(savedGold), 60.0f, p::kGold);
  hud.gold->alignment = TextAnchor::MiddleLeft;
  hud.gold->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {104.0f, 0.0f}, {156.0f, 100.0f});
  return level;
}

// A big button in the lower third: it breathes while it waits and shrinks and fades on "hide".
void BuildStartButton(Transform* canvas, Hud& hud) {
  Button* button = MakeButton(canvas, "startButton", "START", palette::kButtonGreen);
  auto* rect = button->gameObject()->GetComponent<RectTransform>();
  rect->Place({0.5f, 0.0f}, {0.0f, 470.0f}, {600.0f, 200.0f});
  button->GetComponentInChildren<Text>()->fontSize = 96.0f;
  // The animation owns the button's scale; the press shows in the tint.
  button->pressedScale = 1.0f;
  button->gameObject()->AddComponent<CanvasGroup>();
  auto* animator = button->gameObject()->AddComponent<Animator>();
  animator->controller = StartButtonController();
  hud.start = button;
  hud.startAnimator = animator;
}

}  // namespace

game::UI_PowerPanel* PowerPanelTemplate() {
  if (Templates::Has(kPowerPanelTemplate))
    return Templates::Find(kPowerPanelTemplate)->GetComponent<game::UI_PowerPanel>();
  GameObject* root = Templates::Create(kPowerPanelTemplate);
  auto* rect = root->AddComponent<RectTransform>();
  rect->Place({0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {200.0f, 84.0f});
  RectTransform* bubble = MakeRect(root->transform(), "Bubble");
  bubble->Stretch();
  bubble->gameObject()->AddComponent<Animator>()->controller = PowerPanelController();
  Image* badge = MakePanel(bubble->transform(), "Badge", palette::kAlly);
  badge->raycastTarget = false;  // presses go on to the joystick
  badge->rectTransform()->Stretch();
  Text* power = MakeText(badge->transform(), "Power", "0", 50.0f);
  power->rectTransform()->Stretch(8.0f, 4.0f, 8.0f, 4.0f);
  auto* panel = root->AddComponent<game::UI_PowerPanel>();
  panel->powerText = power;
  panel->panelImage = badge;
  panel->_animator = bubble->gameObject()->GetComponent<Animator>();
  panel->worldHeight = 5.0f;
  return panel;
}

Hud BuildHud(const HudDef& def) {
  Hud hud;
  hud.canvas = MakeCanvas(def.name);
  Transform* canvas = hud.canvas->transform();

  // Drawn first, so the top bar, the panels and the start button take presses before it.
  hud.joystick = MakeJoystick(canvas);
  RectTransform* stickArea = hud.joystick->gameObject()->GetComponent<RectTransform>();
  stickArea->anchorMin = {0.0f, 0.0f};
  stickArea->anchorMax = {1.0f, kJoystickAreaTop};
  stickArea->sizeDelta = {0.0f, 0.0f};

  RectTransform* panels = MakeRect(canvas, "PowerGroup");
  panels->Stretch();
  hud.powerPanelGroup = panels->transform();
  hud.powerPanelTemplate = PowerPanelTemplate();

  hud.level = BuildTopBar(canvas, def, hud);
  BuildStartButton(canvas, hud);

  auto* manager = hud.canvas->AddComponent<game::UIManager>();
  manager->enemyCountText = hud.enemyCount;
  manager->enemyInfo = hud.enemyInfo;
  manager->powerPanelGroup = hud.powerPanelGroup;
  manager->powerPanelTemplate = hud.powerPanelTemplate;
  manager->worldCamera = def.worldCamera;
  manager->isBossLevel = def.isBossLevel;
  manager->_allyColor = palette::kAlly;
  manager->_enemyColor = palette::kEnemy;
  hud.manager = manager;
  return hud;
}

}  // namespace content::ui
