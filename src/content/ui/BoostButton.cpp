/*
 * Builds the tap button and its gauge under one root that carries the BattleBoost component. That
 * component receives the button's feedback and the gauge's fill image, and the root is hidden once
 * both are set. Showing the control therefore means activating the component's own object.
 */
#include "content/ui/BoostButton.h"

#include "animals/BattleBoost.h"
#include "content/look/Palette.h"
#include "content/look/UIKit.h"
#include "interface/ButtonFeedback.h"
#include "platform/animation/Animator.h"

namespace content::ui {

using namespace platform;
using namespace content::look;

namespace {
constexpr float kButtonSize = 260.0f;
constexpr float kGaugeWidth = 420.0f;
constexpr float kGaugeHeight = 44.0f;

// Created on the first call and shared by every button built later, so a change to a state or clip
// affects them all.
std::shared_ptr<AnimatorController> PressController() {
  static const std::shared_ptr<AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "BoostButton";
    c->AddState("Idle", clips::Idle());
    c->AddState("Pressed", clips::Squash(0.12f, 0.15f));
    return c;
  }();
  return controller;
}
}  // namespace

game::BattleBoost* BuildBoostButton(Transform* canvas) {
  RectTransform* root = MakeRect(canvas, "BattleBooster");
  // The height adds up the button, the gauge and 40 of spare room: 260 + 44 + 40 = 344.
  root->Place({0.5f, 0.0f}, {0.0f, 260.0f}, {kGaugeWidth, kButtonSize + kGaugeHeight + 40.0f});
  auto* booster = root->gameObject()->AddComponent<game::BattleBoost>();

  // A press anywhere counts, on the button too; the button shows each one.
  Button* button = MakeButton(root->transform(), "_boostButton", "TAP!", palette::kButtonOrange);
  button->gameObject()->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 0.0f},
                                                             {kButtonSize, kButtonSize});
  // A scale of 1 keeps the button from resizing itself, leaving the press motion to the Animator's
  // squash.
  button->pressedScale = 1.0f;
  button->gameObject()->AddComponent<Animator>()->controller = PressController();
  auto* feedback = button->gameObject()->AddComponent<game::ButtonFeedback>();

  Image* back = MakePanel(root->transform(), "BoostGauge", palette::kButtonGreen, kGaugeHeight * 0.5f);
  // Replaces the green passed to MakePanel with see-through black, so the gold fill stands out.
  back->color = Color{0.0f, 0.0f, 0.0f, 0.35f};
  back->raycastTarget = false;
  back->rectTransform()->Place({0.5f, 1.0f}, {0.0f, 0.0f}, {kGaugeWidth, kGaugeHeight});
  auto* fill = MakeRect(back->transform(), "BoostFill")->gameObject()->AddComponent<Image>();
  fill->color = palette::kGold;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // Starts empty. The 6-unit insets leave 408 of the 420 width, so an amount of 0.5 shows 204 of
  // gold.
  fill->fillAmount = 0.0f;
  fill->raycastTarget = false;
  fill->rectTransform()->Stretch(6.0f, 6.0f, 6.0f, 6.0f);

  booster->_boostButton = feedback;
  booster->_boostButtonFill = fill;
  root->gameObject()->SetActive(false);
  return booster;
}

}  // namespace content::ui
