/*
 * Builds the fight bar and the win and lose cards under the HUD canvas, then stores the widgets in
 * the fields of FightPanel and ResultPanels, which sit on the roots. The roots stay active while
 * the visible parts beneath them start inactive, so showing a panel means activating the stored
 * object, not the root. The result buttons are bound to ResultPanels methods during building, so
 * the caller only has to keep the two returned pointers.
 */
#include "content/ui/BattlePanels.h"

#include "content/look/Palette.h"
#include "content/look/UIKit.h"
#include "interface/BattlePanels.h"
#include "platform/ui/Sprite.h"

namespace content::ui {

using namespace platform;
using namespace content::look;

namespace {

constexpr float kFightBarTop = -200.0f;  // just under the top bar

// A coloured badge with a white power figure.
Text* PowerBadge(Transform* parent, const char* name, const Color& color, float x) {
  Image* badge = MakePanel(parent, name, color, 36.0f);
  // Lets presses pass through the badge to whatever lies behind it.
  badge->raycastTarget = false;
  badge->rectTransform()->Place({0.5f, 0.5f}, {x, 0.0f}, {300.0f, 120.0f});
  Text* power = MakeText(badge->transform(), "Power", "0", 70.0f);
  power->rectTransform()->Stretch(10.0f, 0.0f, 10.0f, 0.0f);
  return power;
}

game::FightPanel* BuildFightPanel(Transform* canvas) {
  RectTransform* root = MakeRect(canvas, "FightPanel");
  root->Stretch();
  auto* panel = root->gameObject()->AddComponent<game::FightPanel>();

  RectTransform* bar = MakeRect(root->transform(), "PowerBar");
  bar->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, kFightBarTop}, {860.0f, 140.0f});
  // Each 300-wide badge covers 100 to 400 from the centre, inside the bar's half width of 430, and
  // leaves 10 free beside the 180-wide "VS".
  panel->playerPowerText = PowerBadge(bar->transform(), "PlayerPower", palette::kAlly, -250.0f);
  panel->enemyPowerText = PowerBadge(bar->transform(), "EnemyPower", palette::kEnemy, 250.0f);
  Text* vs = MakeText(bar->transform(), "Versus", "VS", 80.0f, palette::kButtonOrange);
  vs->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 120.0f});
  // Only the bar is switched off. Hiding the root instead would also deactivate the FightPanel
  // component on it.
  bar->gameObject()->SetActive(false);
  panel->ui_controller = bar->gameObject();

  RectTransform* info = MakeRect(root->transform(), "InfoPanel");
  // Hangs from the same constant as the bar, so both move together: the bar ends at -340 and this
  // line starts at -350.
  info->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, kFightBarTop - 150.0f}, {860.0f, 80.0f});
  MakeText(info->transform(), "InfoText", "Fight!", 56.0f)->rectTransform()->Stretch();
  info->gameObject()->SetActive(false);
  panel->info_controller = info->gameObject();
  return panel;
}

// A dimmed screen with a white card: a title, a line under it and room for buttons.
RectTransform* ResultCard(Transform* canvas, const char* name, const char* title, const Color& titleColor,
                          const char* line, Text*& lineText) {
  // The dim image is the parent of the card and the object that gets hidden, yet the card is
  // returned so buttons can be added to it. Callers reach the dim image through the card's parent.
  // The line's text comes back through `lineText`.
  Image* dim = MakePanel(canvas, name, palette::kPanelShade, 0.0f);
  dim->rectTransform()->Stretch();
  Image* card = MakePanel(dim->transform(), "Card", palette::kPanel, 48.0f);
  card->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 760.0f});
  Text* heading = MakeText(card->transform(), "Title", title, 96.0f, titleColor);
  heading->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -50.0f}, {800.0f, 130.0f});
  lineText = MakeText(card->transform(), "Line", line, 54.0f, palette::kTextDark);
  lineText->outlineWidth = 0.0f;
  lineText->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -200.0f}, {760.0f, 150.0f});
  dim->gameObject()->SetActive(false);
  return card->rectTransform();
}

Button* CardButton(RectTransform* card, const char* name, const char* caption, const Color& color, float y) {
  Button* button = MakeButton(card->transform(), name, caption, color);
  button->gameObject()->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, y}, {560.0f, 150.0f});
  return button;
}

game::ResultPanels* BuildResultPanels(Transform* canvas) {
  auto* results = MakeRect(canvas, "ResultPanels")->gameObject()->AddComponent<game::ResultPanels>();
  // The dimmed screens stretch to this root, so it has to fill the canvas itself.
  results->GetComponent<RectTransform>()->Stretch();
  const Ref<game::ResultPanels> self(results);

  Text* winLine = nullptr;
  RectTransform* win = ResultCard(results->transform(), "WinPanel", "You win!", palette::kButtonGreen,
                                  "Every enemy island is yours", winLine);
  // Stores the dim parent, not the card: the card is active already, but stays unseen until its
  // parent is activated.
  results->_winPanel = win->transform()->parent()->gameObject();
  results->winText = winLine;
  results->continueButton = CardButton(win, "continueButton", "CONTINUE", palette::kButtonGreen, 150.0f);
  results->continueButton->onClick.Bind(self, &game::ResultPanels::OnContinue);

  Text* loseLine = nullptr;
  RectTransform* lose = ResultCard(results->transform(), "LosePanel", "Defeated", palette::kEnemy,
                                   "Your herd was beaten", loseLine);
  results->_losePanel = lose->transform()->parent()->gameObject();
  results->loseText = loseLine;
  // Revive at 240 and retry at 60 are 180 apart, which leaves 30 between buttons 150 high.
  results->reviveButton = CardButton(lose, "reviveButton", "REVIVE", palette::kButtonGreen, 240.0f);
  results->reviveButton->onClick.Bind(self, &game::ResultPanels::OnRevive);
  results->retryButton = CardButton(lose, "retryButton", "RETRY", palette::kButtonOrange, 60.0f);
  results->retryButton->onClick.Bind(self, &game::ResultPanels::OnRetry);
  return results;
}

}  // namespace

// The returned pointers do not own anything; the panels live as objects under `canvas`, so the
// pointers must not be used once it is destroyed.
BattlePanels BuildBattlePanels(Transform* canvas) {
  BattlePanels panels;
  panels.fight = BuildFightPanel(canvas);
  panels.results = BuildResultPanels(canvas);
  return panels;
}

}  // namespace content::ui
