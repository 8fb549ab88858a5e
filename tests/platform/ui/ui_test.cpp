// The UI canvas: anchored layout under two screen sizes, pointer routing (topmost UI target
// first, the game otherwise), text measuring, and the panel controller's notifications and
// on-hide actions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/render/Camera.h"
#include "platform/ui/OffScreenIndicator.h"
#include "platform/ui/PanelController.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

struct UIFixture : ::testing::Test {
  std::unique_ptr<Runtime> rt;
  GameObject* canvas = nullptr;
  void Make(int w, int h) {
    rt = std::make_unique<Runtime>();
    Screen::SetSize(w, h);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
  }
  void SetUp() override { Make(540, 960); }
  RectTransform* NewRect(const std::string& name, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent ? parent : canvas->transform());
    return go->AddComponent<RectTransform>();
  }
  Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
    RectTransform* r = NewRect(name, parent);
    r->Place({0.5f, 0.5f}, pos, size);
    r->gameObject()->AddComponent<Image>();
    return r->gameObject()->AddComponent<Button>();
  }
  // A press and a release at a screen point, one frame each.
  void Tap(Vector2 p) {
    Input::QueuePointerDown(p);
    Input::QueuePointerUp(p);
    rt->Step();
    rt->Step();
  }
};

}  // namespace

TEST_F(UIFixture, AnchoredRectanglesFollowTheScreenSize) {
  struct Case {
    int w, h;
    float scale;
  };
  // The canvas matches 1080 x 1920 half by width, half by height (geometric blend).
  for (Case c : {Case{540, 960, 0.5f}, Case{1080, 1920, 1.0f}, Case{1080, 1080, std::sqrt(1.0f * 0.5625f)}}) {
    Make(c.w, c.h);
    RectTransform* bar = NewRect("TopBar");
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {-40, 150};  // 20 units in from each side, 150 tall
    RectTransform* badge = NewRect("Badge", bar->transform());
    badge->Place({1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 100});
    UISystem::Get()->LayoutAll();
    const float s = canvas->GetComponent<Canvas>()->scaleFactor();
    EXPECT_NEAR(s, c.scale, 1e-4f);
    platform::Rect r = bar->screenRect();
    EXPECT_NEAR(r.x, 20 * s, 1e-3f);
    EXPECT_NEAR(r.width, static_cast<float>(c.w) - 40 * s, 1e-3f);
    EXPECT_NEAR(r.y + r.height, static_cast<float>(c.h), 1e-3f);
    EXPECT_NEAR(r.height, 150 * s, 1e-3f);
    platform::Rect b = badge->screenRect();
    EXPECT_NEAR(b.x + b.width, r.x + r.width - 10 * s, 1e-3f);
    EXPECT_NEAR(b.center().y, r.center().y, 1e-3f);
    // Moving the pivot to a screen point lands it there.
    badge->position(Vector3{100, 200, 0});
    UISystem::Get()->LayoutAll();
    EXPECT_NEAR(badge->position().x, 100, 1e-2f);
    EXPECT_NEAR(badge->position().y, 200, 1e-2f);
  }
}

TEST_F(UIFixture, PressesGoToTheTopmostTargetAndOtherwiseToTheGame) {
  Button* back = MakeButton("Back", {0, 0}, {400, 400});
  Button* front = MakeButton("Front", {0, 0}, {200, 200});
  int backClicks = 0, frontClicks = 0;
  back->onClick += [&] { ++backClicks; };
  front->onClick += [&] { ++frontClicks; };
  const Vector2 centre{270, 480};
  Input::QueuePointerDown(centre);
  rt->Step();
  EXPECT_FALSE(Input::GetGamePointerDown());
  EXPECT_TRUE(Input::pointerOnUI());
  Input::QueuePointerUp(centre);
  rt->Step();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  // Inside the back button only (its rectangle is 200 x 200 pixels at scale 0.5).
  Tap(centre + Vector2{80, 80});
  EXPECT_EQ(backClicks, 1);
  // Outside every target: the game gets the press.
  Input::QueuePointerDown({20, 20});
  rt->Step();
  EXPECT_TRUE(Input::GetGamePointerDown());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::QueuePointerUp({20, 20});
  rt->Step();
  EXPECT_EQ(frontClicks + backClicks, 2);
}

TEST_F(UIFixture, NonInteractableButtonsAndGroupsStillBlockButDoNotClick) {
  Button* b = MakeButton("B", {0, 0}, {300, 300});
  int clicks = 0;
  b->onClick += [&] { ++clicks; };
  b->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Input::QueuePointerDown({270, 480});
  rt->Step();
  EXPECT_FALSE(Input::GetGamePointerDown());  // still a UI target
  Input::QueuePointerUp({270, 480});
  rt->Step();
  EXPECT_EQ(clicks, 0);
  group->blocksRaycasts = false;
  Input::QueuePointerDown({270, 480});
  rt->Step();
  EXPECT_TRUE(Input::GetGamePointerDown());  // the group lets presses through
  Input::QueuePointerUp({270, 480});
  rt->Step();
}

TEST_F(UIFixture, AReleaseAwayFromTheButtonIsNoClick) {
  Button* b = MakeButton("B", {0, 0}, {200, 200});
  int clicks = 0;
  b->onClick += [&] { ++clicks; };
  Input::QueuePointerDown({270, 480});
  rt->Step();
  EXPECT_TRUE(b->isPressed());
  Input::QueuePointerMove({500, 900});
  rt->Step();
  Input::QueuePointerUp({500, 900});
  rt->Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(UIFixture, ScrollViewDragsItsContentAndSwallowsTheClick) {
  RectTransform* view = NewRect("View");
  view->Place({0.5f, 0.5f}, {0, 0}, {800, 300});
  view->gameObject()->AddComponent<Image>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->inertia = false;
  RectTransform* content = NewRect("Content", view->transform());
  content->anchorMin = content->anchorMax = {0, 0.5f};
  content->pivot = {0, 0.5f};
  content->anchoredPosition = {0, 0};
  content->sizeDelta = {2400, 300};
  scroll->content = content;
  Button* item = MakeButton("Item", {0, 0}, {200, 200}, content->transform());
  item->GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0.5f}, {50, 0}, {200, 200});
  int clicks = 0;
  item->onClick += [&] { ++clicks; };
  rt->Step();
  platform::Rect itemRect = item->GetComponent<RectTransform>()->screenRect();
  Vector2 start = itemRect.center();
  Input::QueuePointerDown(start);
  rt->Step();
  for (int i = 1; i <= 5; ++i) {
    Input::QueuePointerMove(start - Vector2{20.0f * static_cast<float>(i), 0});
    rt->Step();
  }
  Input::QueuePointerUp(start - Vector2{100, 0});
  rt->Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(content->anchoredPosition.x, -150.0f);  // 100 pixels = 200 canvas units, minus the drag threshold
  EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.0f);
  // It cannot scroll past the content's start.
  content->anchoredPosition.x = 500;
  Input::QueuePointerDown(start);
  rt->Step();
  Input::QueuePointerMove(start + Vector2{40, 0});
  rt->Step();
  Input::QueuePointerUp(start + Vector2{40, 0});
  rt->Step();
  EXPECT_LE(content->anchoredPosition.x, 0.5f);
}

TEST(Text, MeasuringFollowsTextSizeWrappingAndTags) {
  auto font = Font::Default();
  ASSERT_TRUE(font);
  Vector2 a = MeasureText(*font, "Boss!", 40.0f);
  Vector2 b = MeasureText(*font, "Boss!", 80.0f);
  EXPECT_GT(a.x, 0.0f);
  EXPECT_NEAR(b.x, a.x * 2.0f, 0.01f);
  EXPECT_NEAR(b.y, a.y * 2.0f, 0.01f);
  EXPECT_GT(MeasureText(*font, "Boss Level", 40.0f).x, a.x);
  // Colour tags are not drawn and take no room.
  const std::string rich = "You saved <color=#FFA000> 3 </color> Chickens!";
  EXPECT_NEAR(MeasureText(*font, rich, 40.0f).x, MeasureText(*font, StripRichText(rich), 40.0f).x, 0.01f);
  EXPECT_EQ(StripRichText(rich), "You saved  3  Chickens!");
  // A broken tag is plain text.
  EXPECT_EQ(StripRichText("<color=#XYZ>a"), "<color=#XYZ>a");
  // Wrapping breaks at spaces into more lines, none wider than the box.
  const std::string longText = "Range animals can attack enemy from a distance but they have lowest knockback.";
  Vector2 wrapped = MeasureText(*font, longText, 40.0f, 400.0f);
  EXPECT_LE(wrapped.x, 400.0f);
  EXPECT_GE(wrapped.y, a.y * 3.0f);
  TextSettings s;
  s.fontSize = 40.0f;
  TextLayoutResult laid = LayoutText(*font, rich, s, {1000, 100});
  EXPECT_EQ(laid.lineCount, 1);
  int orange = 0;
  for (const LaidGlyph& g : laid.glyphs)
    if (std::abs(g.color.g - 160.0f / 255.0f) < 0.01f) ++orange;
  EXPECT_EQ(orange, 1);  // the "3" takes the tag's colour
  // Every glyph lies inside the box (centred text).
  for (const LaidGlyph& g : laid.glyphs) {
    EXPECT_GE(g.p0.x, 0.0f);
    EXPECT_LE(g.p1.x, 1000.0f);
  }
}

// Hostile strings: nothing crashes, wrapped lines stay inside the box, unclosed or broken tags
// neither swallow text nor leak their colour past a close.
TEST(Text, HostileStringsWrapInsideTheBoxAndKeepTheirText) {
  auto font = Font::Default();
  ASSERT_TRUE(font);
  const float box = 300.0f;
  for (const std::string& t :
       {std::string(), std::string(" "), std::string("I WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
        std::string("Supercalifragilisticexpialidocious animals"), std::string("a WWWWWWWWW WWWWWWWWWWW b"),
        std::string("<color=#FF0000>unclosed red text that wraps a lot"), std::string("<color=#FF0000 no end"),
        std::string("<><color=#12>x</color></color>"), std::string("cut \xE2\x80"), std::string("\n\n")}) {
    TextSettings s;
    s.fontSize = 40.0f;
    TextLayoutResult laid = LayoutText(*font, t, s, {box, 200});
    EXPECT_LE(laid.size.x, box + 0.01f) << t;
    EXPECT_GE(laid.lineCount, 1) << t;
    for (const LaidGlyph& g : laid.glyphs) {
      EXPECT_GE(g.p0.x, -5.5f) << t;  // the distance-field padding (5 units here) may stick out
      EXPECT_LE(g.p1.x, box + 5.5f) << t;
    }
  }
  EXPECT_EQ(StripRichText("<color=#FF0000 no end"), "<color=#FF0000 no end");
  EXPECT_EQ(StripRichText("a</color>b<color=#00FF00>c"), "abc");
  EXPECT_EQ(MeasureText(*font, "", 40.0f).x, 0.0f);
  // Line ends written as CR LF (texts from data files) break the line and draw nothing more.
  TextSettings s;
  TextLayoutResult crlf = LayoutText(*font, "ab\r\ncd", s, {box, 200});
  EXPECT_EQ(crlf.lineCount, 2);
  EXPECT_EQ(crlf.glyphs.size(), 4u);
}

TEST(Text, BadFontFilesAreReportedByName) {
  std::string error;
  EXPECT_FALSE(Font::Load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_FALSE(Font::Load(std::string(ARK_SOURCE_DIR) + "/CMakeLists.txt", error));
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  // Only regular files are read: a FIFO would block, a device would fill the memory.
  const std::string fifo = std::string(ARK_BINARY_DIR) + "/font-fifo.ttf";
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  alarm(20);  // a read that blocks ends the test program rather than hanging it
  EXPECT_FALSE(Font::Load(fifo, error));
  alarm(0);
  EXPECT_NE(error.find("cannot read the font file \"" + fifo + "\" (is a FIFO, not a regular file)"), std::string::npos)
      << error;
  ::unlink(fifo.c_str());
}

TEST_F(UIFixture, PanelControllerReportsAndAppliesItsOnHideAction) {
  struct Case {
    OnHideAction action;
    bool activeAfter, aliveAfter;
  };
  for (Case c : {Case{OnHideAction::Nothing, true, true}, Case{OnHideAction::Deactivate, false, true},
                 Case{OnHideAction::Destroy, false, false}}) {
    RectTransform* r = NewRect("Panel");
    auto* panel = r->gameObject()->AddComponent<PanelController>();
    panel->onHideAction = c.action;
    panel->showAnimation.scale = true;
    int shown = 0, hidden = 0;
    panel->OnShowFinished += [&] { ++shown; };
    panel->OnHideFinished += [&] { ++hidden; };
    Ref<GameObject> go = r->gameObject();
    panel->Show();
    EXPECT_EQ(panel->state(), PanelState::Showing);
    for (int i = 0; i < 30; ++i) rt->Step();  // 0.5 s > the 0.25 s show
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(panel->state(), PanelState::Shown);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    panel->Hide();
    for (int i = 0; i < 30; ++i) rt->Step();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(static_cast<bool>(go), c.aliveAfter);
    if (go) {
      EXPECT_EQ(go->activeSelf(), c.activeAfter);
    }
  }
}

TEST_F(UIFixture, PanelShowsOnActivationAndAnimatesWhilePaused) {
  RectTransform* r = NewRect("Panel");
  r->gameObject()->SetActive(false);
  auto* panel = r->gameObject()->AddComponent<PanelController>();
  panel->showOnEnable = true;
  int shown = 0;
  panel->OnShowFinished += [&] { ++shown; };
  platform::Time::timeScale(0.0f);
  r->gameObject()->SetActive(true);
  EXPECT_EQ(panel->state(), PanelState::Showing);
  for (int i = 0; i < 30; ++i) rt->Step();
  EXPECT_EQ(shown, 1);  // real time drives the animation
  platform::Time::timeScale(1.0f);
  // Hiding an inactive panel finishes at once.
  r->gameObject()->SetActive(false);
  int hidden = 0;
  panel->OnHideFinished += [&] { ++hidden; };
  panel->Hide();
  EXPECT_EQ(hidden, 1);
}

// Interrupted panels: a hide during a show, a listener that shows the panel again from its
// hide notification, and a panel left hidden in place, which must let presses through.
TEST_F(UIFixture, InterruptedPanelsEndInAConsistentState) {
  RectTransform* r = NewRect("Panel");
  r->Place({0.5f, 0.5f}, {0, 0}, {800, 800});
  r->gameObject()->AddComponent<Image>();
  auto* panel = r->gameObject()->AddComponent<PanelController>();
  int shown = 0, hidden = 0;
  panel->OnShowFinished += [&] { ++shown; };
  panel->OnHideFinished += [&] { ++hidden; };
  panel->Show();
  rt->StepFrames(3);
  panel->Hide();  // before the show has finished
  rt->StepFrames(30);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(r->gameObject()->activeSelf());

  // Shown again by a listener of the hide: the deactivation must not undo that show.
  panel->Show();
  rt->StepFrames(30);
  bool reshow = true;
  panel->OnHideFinished += [&] { if (reshow) panel->Show(); };
  panel->Hide();
  rt->StepFrames(30);
  reshow = false;
  EXPECT_TRUE(r->gameObject()->activeSelf());
  EXPECT_EQ(panel->state(), PanelState::Shown);

  // Hidden in place (kept for reuse): invisible, so a press there is the game's.
  panel->onHideAction = OnHideAction::Nothing;
  panel->Hide();
  rt->StepFrames(30);
  ASSERT_TRUE(r->gameObject()->activeSelf());
  const Vector2 centre{270, 480};
  Input::QueuePointerDown(centre);
  rt->Step();
  EXPECT_TRUE(Input::GetGamePointerDown());
  Input::QueuePointerUp(centre);
  rt->Step();
  // Hidden again (a group hides all its panels): no flash back into view, and it still reports.
  auto* group = r->gameObject()->GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  const int before = hidden;
  panel->Hide();
  rt->Step();
  EXPECT_LT(group->alpha, 0.01f);
  EXPECT_EQ(hidden, before + 1);
  panel->Show();
  rt->StepFrames(30);
  Input::QueuePointerDown(centre);
  rt->Step();
  EXPECT_TRUE(Input::pointerOnUI());
  Input::QueuePointerUp(centre);
  rt->Step();
  // A second hide while hiding carries on from where the first one is.
  panel->Hide();
  rt->StepFrames(6);
  const float fading = group->alpha;
  panel->Hide();
  rt->Step();
  EXPECT_LE(group->alpha, fading);
  // The panel is still hiding when the runtime goes; its listeners use this test's locals.
  panel->OnShowFinished.Clear();
  panel->OnHideFinished.Clear();
}

// Game code asks whether the pointer is over the UI after a target was destroyed this frame.
TEST_F(UIFixture, RaycastsAfterATargetIsDestroyedInTheFrame) {
  Button* b = MakeButton("Gone", {0, 0}, {400, 400});
  rt->Step();
  const Vector2 centre{270, 480};
  ASSERT_TRUE(UISystem::Get()->IsPointerOverUI(centre));
  DestroyImmediate(b->gameObject());
  EXPECT_FALSE(UISystem::Get()->IsPointerOverUI(centre));
}

// A second tap while a panel fades out (a claim button that hides its panel) must not press it
// again; nor may a button disabled while held click on release.
TEST_F(UIFixture, HidingPanelsAndDisabledButtonsTakeNoFurtherClicks) {
  RectTransform* r = NewRect("Result");
  r->Stretch();
  auto* panel = r->gameObject()->AddComponent<PanelController>();
  Button* claim = MakeButton("Claim", {0, 0}, {400, 200}, r->transform());
  int claims = 0;
  claim->onClick += [&] { ++claims; panel->Hide(); };
  rt->Step();
  const Vector2 centre{270, 480};
  Tap(centre);
  ASSERT_EQ(panel->state(), PanelState::Hiding);
  Tap(centre);
  EXPECT_EQ(claims, 1);

  Button* b = MakeButton("B", {0, 0}, {400, 200});
  int clicks = 0;
  b->onClick += [&] { ++clicks; };
  rt->StepFrames(30);
  Input::QueuePointerDown(centre);
  rt->Step();
  b->interactable = false;
  Input::QueuePointerUp(centre);
  rt->Step();
  rt->Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.0f);
}

// A group that switches itself off before its panels have finished hiding: each panel still
// reports its hide (a group waits for all of them) and applies its on-hide action.
TEST_F(UIFixture, PanelsCutOffMidHideStillReportTheirHide) {
  RectTransform* group = NewRect("Group");
  struct Case {
    OnHideAction action;
    bool activeAfter, aliveAfter;
  };
  for (Case c : {Case{OnHideAction::Nothing, true, true}, Case{OnHideAction::Deactivate, false, true},
                 Case{OnHideAction::Destroy, false, false}}) {
    group->gameObject()->SetActive(true);
    RectTransform* r = NewRect("Panel", group->transform());
    auto* panel = r->gameObject()->AddComponent<PanelController>();
    panel->onHideAction = c.action;
    int hidden = 0;
    panel->OnHideFinished += [&] { ++hidden; };
    Ref<GameObject> go = r->gameObject();
    panel->Hide();
    rt->StepFrames(3);
    group->gameObject()->SetActive(false);
    EXPECT_EQ(hidden, 1);
    rt->Step();
    group->gameObject()->SetActive(true);
    rt->Step();
    EXPECT_EQ(static_cast<bool>(go), c.aliveAfter);
    if (go) {
      EXPECT_EQ(go->activeSelf(), c.activeAfter);
      EXPECT_EQ(panel->state(), PanelState::Hidden);
      r->gameObject()->SetActive(false);
    }
  }
  // Destroyed mid-hide, at once or at the end of the frame, and a runtime torn down mid-hide.
  for (bool immediate : {false, true}) {
    RectTransform* r = NewRect("Doomed");
    auto* panel = r->gameObject()->AddComponent<PanelController>();
    panel->onHideAction = OnHideAction::Destroy;
    int hidden = 0;
    panel->OnHideFinished += [&] { ++hidden; };
    panel->Hide();
    rt->StepFrames(2);
    Ref<GameObject> go = r->gameObject();
    if (immediate) DestroyImmediate(r->gameObject());
    else Destroy(r->gameObject());
    rt->Step();
    EXPECT_FALSE(go);
    EXPECT_LE(hidden, 1);
  }
  NewRect("Left")->gameObject()->AddComponent<PanelController>()->Hide();
  rt->Step();
  rt.reset();
}

TEST_F(UIFixture, OffScreenIndicatorsClingToTheBorderAndPointAtTheTarget) {
  auto* camGo = GameObject::Create("Cam");
  camGo->transform()->position({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 5.0f;  // 540 x 960 shows x in [-2.8, 2.8], y in [-5, 5]
  auto* target = GameObject::Create("Island");
  RectTransform* r = NewRect("Indicator");
  r->sizeDelta = {80, 80};
  auto* ind = r->gameObject()->AddComponent<OffScreenIndicator>();
  auto* arrow = NewRect("Arrow", r->transform())->gameObject()->AddComponent<Image>();
  auto* onScreen = r->gameObject()->AddComponent<Image>();
  ind->TargetIndicatorImage = onScreen;
  ind->OffScreenTargetIndicator = arrow;
  ind->OutOfSightOffset = 40.0f;  // canvas units: 20 pixels here
  ind->Initialise(target, cam, canvas->GetComponent<RectTransform>());
  rt->Step();
  EXPECT_TRUE(ind->isOnScreen());
  EXPECT_NEAR(r->position().x, 270.0f, 0.5f);
  EXPECT_NEAR(r->position().y, 480.0f, 0.5f);
  EXPECT_TRUE(onScreen->enabled());
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  // Far to the right: on the right border, inset, the arrow pointing right.
  target->transform()->position({50, 0, 0});
  rt->Step();
  EXPECT_FALSE(ind->isOnScreen());
  EXPECT_NEAR(r->position().x, 540.0f - 20.0f, 0.5f);
  EXPECT_NEAR(r->position().y, 480.0f, 0.5f);
  EXPECT_TRUE(arrow->gameObject()->activeSelf());
  EXPECT_FALSE(onScreen->enabled());
  Vector3 up = arrow->transform()->localRotation() * Vector3{0, 1, 0};
  EXPECT_NEAR(up.x, 1.0f, 1e-3f);
  // Behind an orthographic camera, below it: the picture's directions hold, so the bottom border.
  target->transform()->position({0, -30, -100});
  rt->Step();
  EXPECT_NEAR(r->position().y, 20.0f, 0.5f);
  // Behind a perspective camera the projection flips about the centre: to the right stays right.
  cam->orthographic = false;
  target->transform()->position({3, 0, -20});
  rt->Step();
  EXPECT_FALSE(ind->isOnScreen());
  EXPECT_NEAR(r->position().x, 540.0f - 20.0f, 0.5f);
  EXPECT_NEAR(r->position().y, 480.0f, 0.5f);
}

// The layout is skipped while nothing changes; each kind of change after a quiet frame lays it
// out again before it is read.
TEST_F(UIFixture, ChangesAfterAQuietFrameAreLaidOut) {
  RectTransform* panel = NewRect("Panel");
  panel->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
  RectTransform* child = NewRect("Child", panel->transform());
  child->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {50.0f, 50.0f});
  auto* image = child->gameObject()->AddComponent<Image>();
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  rt->StepFrames(3);
  const Rect before = child->screenRect();
  const Vector2 centre = child->screenCenter();
  EXPECT_EQ(UISystem::Get()->Raycast(centre), image);

  panel->anchoredPosition = {100.0f, 0.0f};  // a field of the parent
  rt->Step();
  EXPECT_GT(child->screenRect().x, before.x + 10.0f);

  panel->anchoredPosition = {0.0f, 0.0f};
  panel->transform()->localScale({2.0f, 2.0f, 1.0f});  // the transform's scale
  rt->Step();
  EXPECT_NEAR(child->screenRect().width, before.width * 2.0f, 0.01f);
  panel->transform()->localScale({1.0f, 1.0f, 1.0f});
  rt->Step();
  EXPECT_NEAR(child->screenRect().x, before.x, 0.01f);

  group->alpha = 0.25f;  // a group's field reaches the layout of what lies below it
  group->blocksRaycasts = false;
  rt->Step();
  EXPECT_FLOAT_EQ(child->layout().alpha, 0.25f);
  EXPECT_EQ(UISystem::Get()->Raycast(centre), nullptr);
  group->blocksRaycasts = true;
  rt->Step();
  EXPECT_EQ(UISystem::Get()->Raycast(centre), image);

  // Structure: a new rectangle on top, then switched off, then a screen of another size.
  RectTransform* cover = NewRect("Cover");
  cover->Stretch();
  auto* coverImage = cover->gameObject()->AddComponent<Image>();
  rt->Step();
  EXPECT_EQ(UISystem::Get()->Raycast(centre), coverImage);
  cover->gameObject()->SetActive(false);
  rt->Step();
  EXPECT_EQ(UISystem::Get()->Raycast(centre), image);
  Screen::SetSize(1080, 1920);
  rt->Step();
  EXPECT_NEAR(child->screenRect().width, before.width * 2.0f, 0.01f);
}
