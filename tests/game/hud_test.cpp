// The HUD: the enemy counter and its boss text, the enemy info switch, power panels kept over
// their islands on screen and showing their power, and the start button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/look/Palette.h"
#include "content/ui/Hud.h"
#include "interface/UIManager.h"
#include "interface/UI_PowerPanel.h"
#include "islands/IslandControl.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// Supplies the world camera that the power panels project through and a shortcut for building a
// HUD. The camera is posed before Build, which hands it on to the HUD.
struct HudTest : ::testing::Test {
  platform::Runtime rt;
  platform::Camera* cam = nullptr;

  void SetUp() override {
    // Half the reference size: canvas units are two screen pixels.
    platform::Screen::SetSize(540, 960);
    GameObject* rig = GameObject::Create("CameraRig");
    cam = GameObject::Create("Main Camera", rig->transform())->AddComponent<platform::Camera>();
    cam->transform()->localPosition({0.0f, 40.0f, -28.0f});
    // From 40 up and 28 back, a pitch of 55 degrees looks almost exactly at the world origin, as
    // 40 / tan 55 is about 28. An island at the origin therefore appears near the middle of the
    // screen.
    cam->transform()->localRotation(platform::math::Euler(55.0f, 0.0f, 0.0f));
    cam->orthographicSize = 25.0f;
  }
  // Every call makes a complete new HUD and leaves earlier ones standing, so a test that cares
  // about UIManager::Instance has to destroy them itself.
  content::ui::Hud Build(bool boss = false) {
    content::ui::HudDef def;
    def.level = 4;
    def.isBossLevel = boss;
    def.worldCamera = cam;
    return content::ui::BuildHud(def);
  }
  // The panel's position is read directly as screen pixels, and its depth is dropped.
  static platform::Vector2 ScreenPos(UI_PowerPanel* panel) {
    return platform::Vector2(panel->gameObject()->GetComponent<platform::RectTransform>()->position());
  }
};

}  // namespace

TEST_F(HudTest, CounterShowsTheAmountOrBossAndEnemyInfoWaitsForPlay) {
  struct Case {
    bool boss;
    const char* amount;
    const char* shown;
  };
  // On a boss level the fixed text wins over the amount passed in: "1/1" shows as "Boss!".
  for (const Case& c : {Case{false, "3/3", "3/3"}, Case{false, "2/3", "2/3"}, Case{true, "1/1", "Boss!"}}) {
    content::ui::Hud hud = Build(c.boss);
    hud.manager->SetEnemyIslandAmount(c.amount);
    EXPECT_EQ(hud.enemyCount->text, c.shown) << c.amount << (c.boss ? " boss" : "");
    EXPECT_EQ(UIManager::Instance.get(), hud.manager) << "the slot was free";
    // Destroyed at once to free the manager slot. Otherwise the next round's manager would find it
    // taken and the check above would fail.
    platform::DestroyImmediate(hud.canvas);
  }
  content::ui::Hud hud = Build();
  content::ui::Hud second = Build();
  EXPECT_EQ(UIManager::Instance.get(), hud.manager) << "the first HUD keeps the slot while it exists";
  platform::DestroyImmediate(second.canvas);
  EXPECT_EQ(hud.level->text, "Level 4");
  EXPECT_FALSE(hud.enemyInfo->activeSelf());
  hud.manager->ShowEnemyInfo(true);
  // activeInHierarchy also requires the parents to be active, so this proves that the info is
  // really visible. The hidden checks need just its own flag.
  EXPECT_TRUE(hud.enemyInfo->activeInHierarchy());
  hud.manager->ShowEnemyInfo(false);
  EXPECT_FALSE(hud.enemyInfo->activeSelf());
}

TEST_F(HudTest, GoldCounterShowsTheStoredGoldOrZero) {
  const auto dir = std::filesystem::temp_directory_path() / ("ark_hud_" + std::to_string(::getpid()));
  // An assertion, because the DeleteAll that follows would clear the real store if the redirect
  // had failed.
  ASSERT_TRUE(platform::DataFolder::SetOverride(dir.string()));
  platform::KeyValueStore::DeleteAll();
  EXPECT_EQ(Build().gold->text, "0");
  // Changed between two builds: the counter takes its figure when the HUD is built, and the second
  // HUD shows the new one.
  platform::KeyValueStore::SetInt("savedGold", 275);
  EXPECT_EQ(Build().gold->text, "275");
  EXPECT_EQ(platform::KeyValueStore::GetInt("savedGold"), 275);  // read, never written
  platform::DataFolder::SetOverride("");
  std::filesystem::remove_all(dir);
}

TEST_F(HudTest, PowerPanelStaysOverItsIslandAndShowsItsPower) {
  content::ui::Hud hud = Build();
  GameObject* main = GameObject::Create("MainIsland");
  GameObject* enemy = GameObject::Create("EnemyIsland");
  // Moved to the side and farther from the camera, so a panel that followed the wrong island would
  // miss its expected place.
  enemy->transform()->position({10.0f, 0.0f, 18.0f});
  UI_PowerPanel* own = hud.manager->AddPowerPanel(main, false);
  UI_PowerPanel* theirs = hud.manager->AddPowerPanel(enemy, true);
  ASSERT_TRUE(own && theirs);
  EXPECT_EQ(own->transform()->parent(), hud.powerPanelGroup);
  EXPECT_EQ(own->Obj.get(), main->transform());
  EXPECT_FALSE(own->isEnemy);
  EXPECT_TRUE(theirs->isEnemy);
  EXPECT_EQ(own->panelImage->color, content::look::palette::kAlly);
  EXPECT_EQ(theirs->panelImage->color, content::look::palette::kEnemy);
  // Each copy has its own parts, not the template's.
  EXPECT_NE(own->powerText.get(), hud.powerPanelTemplate->powerText.get());
  EXPECT_NE(own->powerText.get(), theirs->powerText.get());

  own->SetPowerPanel(120);
  // Negative power is shown as it is, without being held at zero.
  theirs->SetPowerPanel(-5);
  EXPECT_EQ(own->powerText->text, "120");
  EXPECT_EQ(theirs->powerText->text, "-5");

  // The second position proves that the panel keeps following its island and is not just placed
  // once.
  for (Vector3 at : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{-8.0f, 0.0f, 6.0f}}) {
    main->transform()->position(at);
    rt.Step();
    rt.Step();  // laid out after the move
    for (UI_PowerPanel* panel : {own, theirs}) {
      // The panel aims at a point worldHeight above the island's position, projected through the
      // same camera the HUD was given.
      const Vector3 expected = cam->WorldToScreenPoint(panel->Obj->position() + Vector3{0.0f, panel->worldHeight, 0.0f});
      EXPECT_NEAR(ScreenPos(panel).x, expected.x, 0.5f);
      EXPECT_NEAR(ScreenPos(panel).y, expected.y, 0.5f);
      // The on-screen rectangle is where the layout drew it, at the canvas scale.
      const platform::Rect r = panel->gameObject()->GetComponent<platform::RectTransform>()->screenRect();
      EXPECT_NEAR(r.width, 100.0f, 0.5f);
      EXPECT_NEAR(r.center().x, expected.x, 0.5f);
    }
  }
  EXPECT_GT(ScreenPos(theirs).y, ScreenPos(own).y);  // farther up the water is higher on screen
}

TEST_F(HudTest, PowerPanelsFollowTheMainIslandsBattleNotificationUntilDestroyed) {
  content::ui::Hud hud = Build();
  GameObject* holder = GameObject::Create("MainIsland");
  holder->SetActive(false);  // only its notification is used
  auto* mainIsland = holder->AddComponent<IslandControl>();
  // The slot is filled by hand, since this island is inactive, and before the panel is added,
  // because adding it is what registers the listener counted below.
  IslandControl::Instance = mainIsland;

  GameObject* enemy = GameObject::Create("EnemyIsland");
  UI_PowerPanel* panel = hud.manager->AddPowerPanel(enemy, true);
  ASSERT_TRUE(panel && panel->_animator);
  EXPECT_EQ(mainIsland->onbattleStartEnd.listenerCount(), 1);
  rt.StepFrames(30);

  // False hides the panel and true brings it back with its bubble animation, whose state is
  // already current when Invoke returns.
  mainIsland->onbattleStartEnd.Invoke(false);
  rt.StepFrames(30);
  EXPECT_EQ(panel->_animator->currentStateName(), "Hide");
  mainIsland->onbattleStartEnd.Invoke(true);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->_animator->currentStateName(), "Bubble");

  // Destroy takes effect with the frame, so a step is needed before the listener is gone. A panel
  // that stayed registered would be called after its own destruction by the next Invoke.
  platform::Destroy(panel->gameObject());
  rt.Step();
  EXPECT_EQ(mainIsland->onbattleStartEnd.listenerCount(), 0);
  mainIsland->onbattleStartEnd.Invoke(true);  // nothing left to call
  // The slot is static and outlives this test, so it is emptied to keep later tests from meeting
  // this island.
  IslandControl::Instance = nullptr;
}

TEST_F(HudTest, StartButtonIsBigInTheLowerThirdAndHidesOnItsTrigger) {
  content::ui::Hud hud = Build();
  // One frame lets the layout run; the rectangle read below depends on it.
  rt.Step();
  GameObject* found = GameObject::Find("startButton");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, hud.start->gameObject());
  EXPECT_EQ(found->GetComponent<platform::Animator>(), hud.startAnimator);
  const platform::Rect r = found->GetComponent<platform::RectTransform>()->screenRect();
  // Screen y runs up from the bottom edge, so the lower third ends at 320 of 960 pixels. The
  // button must also be wider than 540 x 0.4 = 216.
  EXPECT_LT(r.center().y, 960.0f / 3.0f);
  EXPECT_GT(r.width, 540.0f * 0.4f);

  int clicks = 0;
  hud.start->onClick.Subscribe([&] { ++clicks; });
  hud.start->Click();
  EXPECT_EQ(clicks, 1);

  // A click by itself does not hide the button. That takes the animator's "hide" trigger, which
  // the click's listener is free to set.
  EXPECT_EQ(hud.startAnimator->currentStateName(), "Idle");
  hud.startAnimator->SetTrigger("hide");
  rt.StepFrames(40);
  EXPECT_EQ(hud.startAnimator->currentStateName(), "Hide");
  // The button hides by shrinking to almost nothing, so it is judged by its scale and not by its
  // active flag.
  EXPECT_LT(found->transform()->localScale().x, 0.05f);
}

TEST_F(HudTest, PowerCountUpRunsAboutASecondInWholeNumbersFromThePowerBefore) {
  content::ui::Hud hud = Build();
  UI_PowerPanel* panel = hud.manager->AddPowerPanel(GameObject::Create("MainIsland"), false);
  rt.StepFrames(30);

  // The arguments are the power before and the amount added, so this counts from 40 to 50.
  panel->IncreaseOvertime(40.0f, 10.0f);
  EXPECT_EQ(panel->_animator->currentStateName(), "BubbleStill");
  EXPECT_FLOAT_EQ(panel->_animator->normalizedTime(), 0.0f);
  // The first value is read before a frame has run, since the call itself already writes the text.
  // One frame adds about 10 / 60 = 0.17, so it has to be 40 or 41.
  std::vector<int> shown{std::stoi(panel->powerText->text)};
  int lastChange = 0;
  for (int frame = 1; frame <= 90; ++frame) {
    rt.Step();
    const int value = std::stoi(panel->powerText->text);
    // std::stoi would accept "40.5" as 40. Turning the number back into text and comparing catches
    // fractions and stray characters.
    EXPECT_EQ(panel->powerText->text, std::to_string(value)) << "a whole number";
    // Keeps the frame of the latest change, which after 90 frames tells when the count ended. One
    // second would be frame 60.
    if (value != shown.back()) lastChange = frame;
    shown.push_back(value);
  }
  EXPECT_GE(shown.front(), 40);
  EXPECT_LT(shown.front(), 42);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GE(shown.back(), 50);
  EXPECT_LE(shown.back(), 51) << "at most one frame's step past the end";
  EXPECT_GE(lastChange, 55);
  EXPECT_LE(lastChange, 62) << "about one second";

  panel->SetPowerPanel(99);
  // An increase of zero does not write its start value either, so the panel keeps 99 and does not
  // jump to 40.
  panel->IncreaseOvertime(40.0f, 0.0f);
  rt.StepFrames(30);
  EXPECT_EQ(panel->powerText->text, "99") << "no change, no count";
}
