// Emote bubbles as the game's HUD makes them: seven per animal waiting hidden in the emote
// group, one shown at a time over the animal, the timed pop / "hide" / gone sequence, the bubble
// that stays until replaced, and silence without a HUD. Also the screen follower itself and the
// short-lived gold bubble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animals/EmoteController.h"
#include "content/ui/EmoteArt.h"
#include "content/ui/Hud.h"
#include "interface/UIManager.h"
#include "interface/UI_follow_worldObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;
using E = EmoteController::Emote;

namespace {

// Runs emote bubbles, their screen follower and the gold bubble in a live runtime with a HUD.
// SetUp makes the camera first because the HUD definition takes it, then builds the HUD and steps
// once. A test makes an animal, asks its controller for an emote and steps `rt` to let time pass
// and the follower move, then reads the outcome through ShownBubbles and Screen. Durations are
// counted in frames at 60 per second, so 57 frames stand for 0.95 s.
struct EmoteTest : ::testing::Test {
  // Declared first, so it is constructed before the members below and destroyed after them.
  platform::Runtime rt;
  platform::Camera* cam = nullptr;
  content::ui::Hud hud;

  void SetUp() override {
    platform::Screen::SetSize(540, 960);
    cam = GameObject::Create("Main Camera")->AddComponent<platform::Camera>();
    cam->transform()->localPosition({0.0f, 40.0f, -28.0f});
    cam->transform()->localRotation(platform::math::Euler(55.0f, 0.0f, 0.0f));
    cam->orthographicSize = 25.0f;
    content::ui::HudDef def;
    def.worldCamera = cam;
    hud = content::ui::BuildHud(def);
    rt.Step();
  }

  // A bare object with just the controller. Its bubbles can be read as soon as this returns,
  // without a step, but a HUD has to exist by then. The name reappears in the name of the bubbles'
  // holder.
  EmoteController* Animal(const std::string& name = "Chicken") {
    return GameObject::Create(name)->AddComponent<EmoteController>();
  }
  // Bubbles drawn in the emote group: the gold bubble sits in it, emote bubbles in their
  // animal's holder.
  std::vector<GameObject*> ShownBubbles() const {
    std::vector<GameObject*> shown;
    for (int i = 0; i < hud.emoteGroup->childCount(); ++i) {
      GameObject* go = hud.emoteGroup->GetChild(i)->gameObject();
      // activeSelf ignores parents, so an inactive holder has to be skipped here, before its
      // bubbles are looked at.
      if (!go->activeSelf()) continue;
      // A follower directly in the group marks a bubble standing on its own; a child without one
      // is taken for an animal's holder and searched one level down.
      if (go->GetComponent<UI_follow_worldObject>()) {
        shown.push_back(go);
        continue;
      }
      for (int j = 0; j < go->transform()->childCount(); ++j)
        if (GameObject* b = go->transform()->GetChild(j)->gameObject(); b->activeSelf()) shown.push_back(b);
    }
    return shown;
  }
  // The position at which the bubble is drawn, directly comparable with WorldToScreenPoint.
  static Vector3 Screen(const UI_follow_worldObject* ui) {
    return ui->gameObject()->GetComponent<platform::RectTransform>()->position();
  }
};

}  // namespace

TEST_F(EmoteTest, EveryAnimalOwnsSevenHiddenBubblesThatGoWithIt) {
  EmoteController* e = Animal();
  EXPECT_FALSE(e->isNoEmote);
  EXPECT_EQ(e->_ui.get(), hud.manager);
  const std::pair<E, UI_follow_worldObject*> bubbles[] = {
      {E::Alert, e->_alert.get()}, {E::Heart, e->_heart.get()}, {E::Growth, e->_growth.get()},
      {E::Mate, e->_mate.get()},   {E::Born, e->_born.get()},   {E::Get, e->_get.get()},
      {E::Save, e->_save.get()}};
  for (const auto& [emote, bubble] : bubbles) {
    const std::string name = EmoteController::EmoteName(emote);
    ASSERT_NE(bubble, nullptr) << name;
    // Named after its animal and the animal's id: animals of a species and power share a name.
    EXPECT_EQ(bubble->transform()->parent()->gameObject()->name,
              "Emotes_Chicken_" + std::to_string(e->gameObject()->GetInstanceID()))
        << name;
    EXPECT_EQ(bubble->transform()->parent()->parent(), hud.emoteGroup) << name;
    EXPECT_FALSE(bubble->gameObject()->activeSelf()) << name << " waits hidden";
    EXPECT_NE(bubble, content::ui::EmoteTemplate(emote)) << name << " is a copy";
    // The animator and the picture sit on the bubble's first child, whereas the follower and the
    // position it sets belong to the bubble itself.
    auto* animator = bubble->transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr) << name;
    EXPECT_TRUE(animator->HasState("Bubble") && animator->HasState("Hide")) << name;
    auto* picture = animator->gameObject()->GetComponent<platform::Image>();
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_EQ(picture->sprite, content::ui::EmoteBubbleSprite(emote)) << name << " wears its own picture";
  }
  platform::Transform* holder = e->_alert->transform()->parent();
  EXPECT_EQ(holder->childCount(), 7);
  EXPECT_FALSE(holder->gameObject()->activeSelf()) << "a silent animal's bubbles are one inactive object";
  Animal("Duck");
  // One holder per animal: Chicken's and Duck's.
  EXPECT_EQ(hud.emoteGroup->childCount(), 2);

  // Kept outside the controller, which cannot be read once its animal is destroyed. A Ref tests
  // false when its object is gone.
  platform::Ref<UI_follow_worldObject> alert = e->_alert;
  platform::Destroy(e->gameObject());
  // Destroy gets a frame to take effect before the count is read, unlike DestroyImmediate further
  // down.
  rt.Step();
  EXPECT_EQ(hud.emoteGroup->childCount(), 1) << "an animal's bubbles go with it";
  EXPECT_FALSE(alert);
}

TEST_F(EmoteTest, OneBubbleAtATimeAndASaveBubbleStaysUntilTheRescueReplacesIt) {
  EmoteController* e = Animal();
  platform::Transform* animal = e->transform();

  e->ShowEmote(animal, E::Mate, 5.0f);
  ASSERT_EQ(ShownBubbles(), std::vector<GameObject*>{e->_mate->gameObject()});
  EXPECT_EQ(e->_mate->Obj.get(), animal);
  e->ShowEmote(animal, E::Alert, 0.75f);
  EXPECT_EQ(ShownBubbles(), std::vector<GameObject*>{e->_alert->gameObject()}) << "Alert replaces Mate at once";
  // `_animator` has to move on with the bubble; it belongs to the one shown now, not to Mate's.
  EXPECT_EQ(e->_animator.get(), e->_alert->transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>());

  e->ShowEmote(animal, E::Save, EmoteController::kUntilHidden);
  // 60 frames times 30 is 1800 frames, or 30 s.
  rt.StepFrames(60 * 30);
  EXPECT_EQ(ShownBubbles(), std::vector<GameObject*>{e->_save->gameObject()}) << "still waiting after 30 s";
  EXPECT_TRUE(e->isShowing);

  e->ShowEmote(animal, E::Get, 2.0f);  // rescued
  EXPECT_EQ(ShownBubbles(), std::vector<GameObject*>{e->_get->gameObject()});

  platform::LogCapture log;
  // 12 is not one of the emotes. The controller warns once and keeps using the bubble it showed
  // last, here Get.
  e->ShowEmote(animal, static_cast<E>(12), 1.0f);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Emote 12"), 1);
  EXPECT_EQ(ShownBubbles(), std::vector<GameObject*>{e->_get->gameObject()}) << "the previous bubble serves again";

  e->HideEmote();
  EXPECT_TRUE(ShownBubbles().empty());
  EXPECT_FALSE(e->isShowing);
}

// With a duration of 1 s, the hide state is due at frame 60 and the bubble's end at frame 120. The
// checks come at frames 57, 63, 117 and 123, three frames to either side, so a frame of rounding
// does not matter.
TEST_F(EmoteTest, ShowSequencePopsSetsHideAfterItsTimeAndHidesASecondLater) {
  EmoteController* e = Animal();
  e->ShowEmote(e->transform(), E::Heart, 1.0f);
  GameObject* bubble = e->_heart->gameObject();
  platform::Animator* animator = e->_animator.get();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(bubble->activeSelf());
  EXPECT_EQ(animator->currentStateName(), "Bubble");

  rt.StepFrames(57);  // 0.95 s
  EXPECT_NE(animator->currentStateName(), "Hide");
  rt.StepFrames(6);  // 1.05 s
  EXPECT_EQ(animator->currentStateName(), "Hide") << "the hide trigger after the duration";
  EXPECT_TRUE(bubble->activeSelf()) << "it shrinks out for a second";
  rt.StepFrames(54);  // 1.95 s
  EXPECT_TRUE(bubble->activeSelf());
  rt.StepFrames(6);  // 2.05 s
  EXPECT_FALSE(bubble->activeSelf());
  EXPECT_FALSE(e->isShowing);

  // Shown again, it pops in afresh rather than keeping the shrunk pose.
  e->ShowEmote(e->transform(), E::Heart, 1.0f);
  EXPECT_EQ(animator->currentStateName(), "Bubble");
  // A sequence stopped by a replacement does not hide the new bubble later.
  e->ShowEmote(e->transform(), E::Alert, 5.0f);
  // 150 frames are 2.5 s: past the 2 s at which the replaced Heart sequence would have ended, and
  // well within the 5 s of Alert.
  rt.StepFrames(150);
  EXPECT_TRUE(e->_alert->gameObject()->activeSelf());
}

TEST_F(EmoteTest, WithoutAHudEmotesStaySilent) {
  platform::DestroyImmediate(hud.canvas);
  // Without this precondition the test would prove nothing. The animal is made afterwards, so that
  // it finds no HUD.
  ASSERT_FALSE(UIManager::Instance);
  EmoteController* e = Animal();
  EXPECT_TRUE(e->isNoEmote);
  EXPECT_FALSE(e->_alert || e->_save);
  e->ShowEmote(e->transform(), E::Save, EmoteController::kUntilHidden);
  EXPECT_FALSE(e->isShowing);
  // The call leaves no trace at all: not even the target is recorded.
  EXPECT_FALSE(e->target);
  rt.StepFrames(10);
}

TEST_F(EmoteTest, FollowerKeepsOverItsObjectAndAFixedPointWins) {
  EmoteController* e = Animal();
  // Ten seconds outlast all the steps of this test, so the bubble does not time out in between.
  e->ShowEmote(e->transform(), E::Alert, 10.0f);
  UI_follow_worldObject* ui = e->_alert.get();
  EXPECT_GT(ui->worldHeight, 0.0f) << "the bubble clears the animal";
  for (Vector3 at : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{-8.0f, 1.0f, 6.0f}, Vector3{12.0f, 0.0f, 20.0f}}) {
    e->transform()->position(at);
    rt.Step();
    // The height is added in world space before projecting, so its size on screen depends on the
    // camera.
    const Vector3 expected = cam->WorldToScreenPoint(at + Vector3{0.0f, ui->worldHeight, 0.0f});
    EXPECT_NEAR(Screen(ui).x, expected.x, 0.5f);
    EXPECT_NEAR(Screen(ui).y, expected.y, 0.5f);
    EXPECT_NEAR(ui->pos.x, expected.x, 0.01f);
    EXPECT_NEAR(ui->pos.y, expected.y, 0.01f);
  }

  const Vector3 fixed{5.0f, 0.0f, -4.0f};
  ui->SetPos(fixed);
  // Moving the animal away after SetPos makes the two candidates differ; otherwise either one
  // would pass.
  e->transform()->position({-10.0f, 0.0f, 10.0f});
  rt.Step();
  EXPECT_NEAR(Screen(ui).x, cam->WorldToScreenPoint(fixed).x, 0.5f) << "the fixed point wins over the object";
  EXPECT_NEAR(Screen(ui).y, cam->WorldToScreenPoint(fixed).y, 0.5f);

  // Its object gone and no point: it stays where it was.
  GameObject* log = GameObject::Create("Log");
  log->transform()->position({3.0f, 0.0f, 3.0f});
  e->ShowEmote(log->transform(), E::Alert, 10.0f);
  // A zero refPos counts as no fixed point, so the follower returns to its object. The check on
  // `before` confirms it is over the log.
  ui->refPos = Vector3{0.0f};
  rt.Step();
  const Vector3 before = Screen(ui);
  EXPECT_NEAR(before.y, cam->WorldToScreenPoint(log->transform()->position() + Vector3{0.0f, ui->worldHeight, 0.0f}).y, 0.5f);
  // Immediate, so the object is already gone when the follower runs in the next step.
  platform::DestroyImmediate(log);
  rt.Step();
  EXPECT_FALSE(ui->Obj);
  EXPECT_NEAR(Screen(ui).x, before.x, 0.01f);
  EXPECT_NEAR(Screen(ui).y, before.y, 0.01f);
}

TEST_F(EmoteTest, GoldBubbleShowsPlusTheAmountOverThePointForOneAndAHalfSeconds) {
  const Vector3 chest{6.0f, 0.0f, 4.0f};
  hud.manager->ShowGoldBubble(chest, "25");
  ASSERT_EQ(ShownBubbles().size(), 1u);
  GameObject* bubble = ShownBubbles()[0];
  EXPECT_EQ(bubble->GetComponentInChildren<platform::Text>()->text, "+ 25");
  // The raw pointer must not be used once the bubble is destroyed, so its end is observed through
  // a Ref.
  platform::Ref<GameObject> alive = bubble;
  rt.Step();
  // No height is added here: the gold bubble sits on the given point itself.
  const Vector3 expected = cam->WorldToScreenPoint(chest);
  EXPECT_NEAR(Screen(bubble->GetComponent<UI_follow_worldObject>()).x, expected.x, 0.5f);
  EXPECT_NEAR(Screen(bubble->GetComponent<UI_follow_worldObject>()).y, expected.y, 0.5f);
  // With the step above this makes 85 frames, and the 8 that follow make 93, on either side of the
  // 90 frames in 1.5 s.
  rt.StepFrames(84);  // 1.417 s in all
  EXPECT_TRUE(alive);
  rt.StepFrames(8);  // 1.55 s
  EXPECT_FALSE(alive) << "gone 1.5 s after it was shown";
  EXPECT_EQ(content::ui::GoldBubbleTemplate()->GetComponentInChildren<platform::Text>(true)->text, "+ 0")
      << "the template is not written";
}
