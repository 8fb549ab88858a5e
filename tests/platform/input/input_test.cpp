// Input: queued events seen in order across frames, the floating joystick's axes, and the
// --script format: its parse errors (with line numbers) and what a script does when it runs.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"

using namespace platform;

TEST(Input, ATapIsSeenDownThenUpAndKeysIgnoreCase) {
  Runtime rt;
  InputSystem::Get();
  Input::QueuePointerDown({10, 20});
  Input::QueuePointerUp({10, 20});
  Input::QueueKey("a", true);
  rt.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyDown("A"));
  EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, 0}));
  rt.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown("a"));
  EXPECT_TRUE(Input::GetKey("a"));
  rt.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

namespace {
struct StickFixture : ::testing::Test {
  Runtime rt;
  Joystick* stick = nullptr;
  void SetUp() override {
    Screen::SetSize(540, 960);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* area = GameObject::Create("Joystick", canvas->transform());
    area->AddComponent<RectTransform>()->Stretch();
    area->AddComponent<Image>()->color = Color{0.0f};
    stick = area->AddComponent<Joystick>();
    auto* bg = GameObject::Create("Background", area->transform())->AddComponent<RectTransform>();
    bg->sizeDelta = {300, 300};  // radius 150 units = 75 pixels at this screen size
    auto* handle = GameObject::Create("Handle", bg->transform())->AddComponent<RectTransform>();
    handle->sizeDelta = {100, 100};
    stick->background = bg;
    stick->handle = handle;
    rt.Step();
  }
};
}  // namespace

TEST_F(StickFixture, AppearsUnderTheFingerAndReadsTheOffsetOverItsRadius) {
  EXPECT_FALSE(stick->background->gameObject()->activeSelf());
  const Vector2 press{200, 300};
  Input::QueuePointerDown(press);
  rt.Step();
  EXPECT_TRUE(stick->background->gameObject()->activeSelf());
  rt.Step();
  EXPECT_NEAR(stick->background->position().x, press.x, 0.5f);
  EXPECT_NEAR(stick->background->position().y, press.y, 0.5f);
  struct Case {
    Vector2 offset, expected;
  };
  for (Case c : {Case{{75, 0}, {1, 0}}, Case{{0, -37.5f}, {0, -0.5f}}, Case{{300, 300}, {0.7071f, 0.7071f}},
                 Case{{-30, 45}, {-0.4f, 0.6f}}}) {
    Input::QueuePointerMove(press + c.offset);
    rt.Step();
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-4f);
  }
  Input::QueuePointerUp(press);
  rt.Step();
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
  EXPECT_FALSE(stick->background->gameObject()->activeSelf());
  // A script's axes win while they are set.
  Input::SetScriptedAxes(Vector2{0.3f, -2.0f});
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f);
  EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
  Input::SetScriptedAxes(std::nullopt);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
}

TEST(InputScript, MalformedLinesAreNamedWithTheirLineNumber) {
  struct Case {
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      {"0 tap\nx tap\n", "s.txt:2: \"x\" is not a time"},
      {"# comment\n\n1.5\n", "s.txt:3: a command must follow the time"},
      {"1 jump\n", "s.txt:1: unknown command \"jump\""},
      {"1 axis 0.5\n", "s.txt:1: axis needs two numbers"},
      {"1 axis 2 0\n", "s.txt:1: axis values must lie in [-1, 1]"},
      {"1 tap 10\n", "s.txt:1: tap takes no position or two numbers"},
      {"1 down 10 y\n", "s.txt:1: down needs a position"},
      {"1 up now\n", "s.txt:1: up takes nothing after it"},
      {"1 key\n", "s.txt:1: key needs a key name"},
      {"1 key A B\n", "s.txt:1: key takes one key name"},
      {"1 click\n", "s.txt:1: click needs an object path"},
      {"1 screenshot\n", "s.txt:1: screenshot needs a file name"},
      {"-1 quit\n", "s.txt:1: \"-1\" is not a time"},
      {"1 quit\n2 quit now\n", "s.txt:2: quit takes nothing after it"},
  };
  for (const Case& c : cases) {
    ScriptParse p = ParseInputScript(c.source, "s.txt");
    EXPECT_FALSE(p.ok()) << c.source;
    EXPECT_NE(p.error.find(c.expected), std::string::npos) << p.error;
    EXPECT_TRUE(p.commands.empty());
  }
  ScriptParse missing = LoadInputScript("/nonexistent/script.txt");
  EXPECT_NE(missing.error.find("cannot read the script file"), std::string::npos);
}

TEST(InputScript, GoodScriptsParseInTimeOrder) {
  ScriptParse p = ParseInputScript(
      "2 quit\n0.5 axis 1 -0.5\n# a comment\n1 tap\n1 click Canvas/Start Button\n1.5 screenshot out dir/a.png\r\n",
      "s.txt");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.commands.size(), 5u);
  EXPECT_EQ(p.commands[0].kind, ScriptCommand::Kind::Axis);
  EXPECT_EQ(p.commands[0].point, (Vector2{1, -0.5f}));
  EXPECT_EQ(p.commands[1].kind, ScriptCommand::Kind::Tap);
  EXPECT_FALSE(p.commands[1].hasPoint);
  EXPECT_EQ(p.commands[2].text, "Canvas/Start Button");
  EXPECT_EQ(p.commands[3].text, "out dir/a.png");
  EXPECT_EQ(p.commands[4].kind, ScriptCommand::Kind::Quit);
  EXPECT_EQ(p.commands[4].line, 1);
}

TEST(InputScript, ARunningScriptClicksThroughTheUIAndQuits) {
  Application::ResetQuit();
  Runtime rt;
  Screen::SetSize(540, 960);
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* go = GameObject::Create("Start", canvas->transform());
  go->AddComponent<RectTransform>()->Place({0.5f, 0.0f}, {0, 200}, {300, 120});
  go->AddComponent<Image>();
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->onClick += [&] { ++clicks; };
  const std::string path = std::string(ARK_BINARY_DIR) + "/input_script_test.txt";
  std::ofstream(path) << "0.1 click Canvas/Start\n0.2 tap 270 860\n0.3 axis -1 0\n0.5 quit\n";
  std::string error;
  ASSERT_TRUE(InputScriptSystem::Install(path, error)) << error;
  bool gamePressSeen = false;
  int frames = 0;
  while (!Application::quitRequested() && frames < 100) {
    rt.Step();
    gamePressSeen |= Input::GetGamePointerDown();
    ++frames;
  }
  // The click by path, and the tap at the button's place (window y 860 from the top is 100 px
  // from the bottom, inside the button): two clicks, and no press reached the game.
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(gamePressSeen);
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  ASSERT_TRUE(Input::scriptedAxes().has_value());
  EXPECT_EQ(*Input::scriptedAxes(), (Vector2{-1, 0}));
  Application::ResetQuit();
}
