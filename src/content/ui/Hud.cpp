#include "content/ui/Hud.h"

#include "content/look/Palette.h"
#include "content/look/UIKit.h"
#include "content/ui/EmoteArt.h"
#include "interface/UIManager.h"
#include "interface/UI_PowerPanel.h"
#include "interface/UI_follow_worldObject.h"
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

// A bubble pops up ("Bubble"), rests in `rest` and shrinks away on "hide".
AnimatorControllerPtr BubbleController(const std::string& name, float popTime, const std::string& rest,
                                       AnimationClipPtr restClip) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  c->AddState("Bubble", clips::Pop(popTime));
  c->AddState(rest, std::move(restClip));
  c->AddState("Hide", clips::Shrink(0.25f));
  c->AddTrigger("hide");
  auto& settle = c->AddTransition("Bubble", rest);
  settle.hasExitTime = true;
  settle.exitTime = 1.0f;
  settle.duration = 0.0f;
  c->AddTransition("", "Hide").conditions.push_back({"hide", AnimatorCondition::Mode::Trigger});
  c->defaultState = "Bubble";
  return c;
}

// A power panel rests still ("BubbleStill", replayed by the power count-up).
AnimatorControllerPtr PowerPanelController() {
  static AnimatorControllerPtr controller = BubbleController("PowerPanel", 0.35f, "BubbleStill", clips::Idle());
  return controller;
}

// An emote bubble rests still once it has popped in: hundreds of animals own bubbles.
AnimatorControllerPtr EmoteBubbleController() {
  static AnimatorControllerPtr controller = BubbleController("EmoteBubble", 0.3f, "BubbleIdle", clips::Idle());
  return controller;
}

// How far above the followed point (the animal's feet) the bubble's pointer sits: mostly in
// world units, so it clears the animal's head at the start screen's zoom and at play's.
constexpr float kEmoteWorldHeight = 2.6f;
constexpr float kEmoteLift = 4.0f;  // canvas units, the pointer's gap

SpritePtr CircleSprite() {
  static SpritePtr s = sprites::Circle(128);
  return s;
}

// A gold coin with a darker rim at the left middle of `parent`, `x` in from its edge.
void MakeCoin(Transform* parent, float x, float diameter) {
  auto* coin = MakeRect(parent, "Coin")->gameObject()->AddComponent<Image>();
  coin->sprite = CircleSprite();
  coin->color = palette::kGold;
  coin->raycastTarget = false;
  coin->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {x, 0.0f}, {diameter, diameter});
  auto* rim = MakeRect(coin->transform(), "Ring")->gameObject()->AddComponent<Image>();
  rim->sprite = sprites::Ring(128, 0.14f);
  rim->color = palette::kGoldDark;
  rim->raycastTarget = false;
  const float inset = diameter / 9.0f;
  rim->rectTransform()->Stretch(inset, inset, inset, inset);
}

const char* EmoteTemplateName(game::EmoteController::Emote emote) {
  using E = game::EmoteController::Emote;
  switch (emote) {
    case E::Alert: return "AlertEmote";
    case E::Heart: return "HeartEmote";
    case E::Growth: return "GrowthEmote";
    case E::Mate: return "MateEmote";
    case E::Born: return "BornEmote";
    case E::Get: return "GetEmote";
    case E::Save: return "SaveEmote";
  }
  return "AlertEmote";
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
  MakeCoin(gold->transform(), 0.0f, 90.0f);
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

game::UI_follow_worldObject* EmoteTemplate(game::EmoteController::Emote emote) {
  const char* name = EmoteTemplateName(emote);
  if (Templates::Has(name)) return Templates::Find(name)->GetComponent<game::UI_follow_worldObject>();
  GameObject* root = Templates::Create(name);
  root->SetActive(false);  // copies wait hidden until their emote shows
  // The root sits on the followed point; the bubble rises above it, its pointer down. One image
  // per bubble keeps a shown bubble cheap to lay out and draw.
  root->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                             {kEmoteArtWidth, kEmoteArtHeight});
  RectTransform* bubble = MakeRect(root->transform(), "Bubble");
  bubble->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kEmoteLift}, {kEmoteArtWidth, kEmoteArtHeight});
  bubble->gameObject()->AddComponent<Animator>()->controller = EmoteBubbleController();
  auto* picture = bubble->gameObject()->AddComponent<Image>();
  picture->sprite = EmoteBubbleSprite(emote);
  picture->raycastTarget = false;  // presses go on to the joystick
  auto* follower = root->AddComponent<game::UI_follow_worldObject>();
  follower->worldHeight = kEmoteWorldHeight;
  return follower;
}

game::UI_follow_worldObject* GoldBubbleTemplate() {
  constexpr const char* kName = "GoldBubble";
  if (Templates::Has(kName)) return Templates::Find(kName)->GetComponent<game::UI_follow_worldObject>();
  GameObject* root = Templates::Create(kName);
  root->SetActive(false);
  root->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {260.0f, 100.0f});
  RectTransform* bubble = MakeRect(root->transform(), "Bubble");
  bubble->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {260.0f, 100.0f});  // over the chest
  bubble->gameObject()->AddComponent<Animator>()->controller = EmoteBubbleController();
  Text* amount = MakeText(bubble->transform(), "Amount", "+ 0", 72.0f, palette::kGold);
  amount->alignment = TextAnchor::MiddleLeft;
  amount->rectTransform()->Stretch(96.0f, 0.0f, 0.0f, 0.0f);
  MakeCoin(bubble->transform(), 8.0f, 80.0f);
  return root->AddComponent<game::UI_follow_worldObject>();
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
  // Over the power panels: an animal's bubble reads in front of its island's figure.
  RectTransform* emotes = MakeRect(canvas, "EmoteGroup");
  emotes->Stretch();
  hud.emoteGroup = emotes->transform();
  hud.goldBubble = GoldBubbleTemplate();

  hud.level = BuildTopBar(canvas, def, hud);
  BuildStartButton(canvas, hud);

  auto* manager = hud.canvas->AddComponent<game::UIManager>();
  manager->enemyCountText = hud.enemyCount;
  manager->enemyInfo = hud.enemyInfo;
  manager->powerPanelGroup = hud.powerPanelGroup;
  manager->powerPanelTemplate = hud.powerPanelTemplate;
  manager->worldCamera = def.worldCamera;
  manager->_emoteGroup = hud.emoteGroup;
  using E = game::EmoteController::Emote;
  manager->_alertEmote = EmoteTemplate(E::Alert);
  manager->_heartEmote = EmoteTemplate(E::Heart);
  manager->_growthEmote = EmoteTemplate(E::Growth);
  manager->_mateEmote = EmoteTemplate(E::Mate);
  manager->_bornEmote = EmoteTemplate(E::Born);
  manager->_getEmote = EmoteTemplate(E::Get);
  manager->_saveEmote = EmoteTemplate(E::Save);
  manager->_goldBubble = hud.goldBubble;
  manager->isBossLevel = def.isBossLevel;
  manager->_allyColor = palette::kAlly;
  manager->_enemyColor = palette::kEnemy;
  hud.manager = manager;
  return hud;
}

}  // namespace content::ui
