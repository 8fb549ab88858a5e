// Input: queued events seen in order across frames, the floating joystick's axes, and the
// --script format: its parse errors (with line numbers) and what a script does when it runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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

// Feeds input in through the queue or through a script and checks what the game reads back after
// each frame. Queued events wait for the next step, where a press and its release on the same
// device are split over two frames so that neither is missed. The joystick tests turn pointer
// offsets, keys or scripted axes into a direction. The script tests go from parsing and loading,
// where one bad line refuses the whole script, to running the commands frame by frame until they
// quit or fail. The quit request is kept outside the Runtime, so tests that run scripts reset it.
TEST(Input, ATapIsSeenDownThenUpAndKeysIgnoreCase) {
  Runtime rt;
  // Fetched before the first step so that the system takes part in the frame and drains the queue.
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
  // The release was queued together with the press but held over to this frame, while the key, a
  // device of its own, already went down in the first.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown("a"));
  EXPECT_TRUE(Input::GetKey("a"));
  rt.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// A burst queued at once drains one press or release a frame per device, in order; a device
// that has to wait holds back only its own later events.
TEST(Input, ABurstOfTapsIsDeliveredInOrderWithoutHoldingBackOtherDevices) {
  Runtime rt;
  InputSystem::Get();
  const int taps = 1000;
  for (int i = 0; i < taps; ++i) {
    // The x position is the number of the tap, so the order of delivery can be read back from the
    // presses.
    Input::QueuePointerDown({static_cast<float>(i), 0});
    Input::QueuePointerUp({static_cast<float>(i), 0});
  }
  Input::QueueKey("A", true);
  Input::QueueKey("A", false);
  Input::QueueKey("B", true);
  std::vector<float> presses;
  int releases = 0;
  for (int frame = 0; frame < 2 * taps; ++frame) {
    rt.Step();
    if (frame == 0) {
      EXPECT_TRUE(Input::GetKeyDown("A") && Input::GetKeyDown("B"));
      // 2003 events were queued. This frame takes one pointer press and both key presses, leaving
      // 1999 for the pointer and one for A.
      EXPECT_EQ(Input::heldOverEvents(), static_cast<size_t>(2 * taps));  // the pointer's rest and A's release
    } else {
      // A's release goes in frame 1 beside a pointer event, leaving 1998; from then on one pointer
      // event goes per frame, down to 0 in the last.
      EXPECT_EQ(Input::heldOverEvents(), static_cast<size_t>(2 * taps - frame - 1)) << frame;
    }
    if (frame == 1) {
      EXPECT_TRUE(Input::GetKeyUp("A") && Input::GetKey("B"));
    }
    if (Input::GetMouseButtonDown(0)) presses.push_back(Input::mousePosition().x);
    releases += Input::GetMouseButtonUp(0);
  }
  ASSERT_EQ(static_cast<int>(presses.size()), taps);
  for (int i = 0; i < taps; ++i) ASSERT_FLOAT_EQ(presses[static_cast<size_t>(i)], static_cast<float>(i));
  EXPECT_EQ(releases, taps);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

namespace {
// Builds a canvas with a joystick area stretched over it, and the background and handle that the
// stick moves. The Runtime is a member, so it exists before SetUp creates the objects and outlives
// each test body.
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
    // One frame lets the stick start up, which hides the background; the first test relies on that
    // before any press.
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
  // Offsets are divided by the 75 pixel radius: (-30, 45) gives (-0.4, 0.6). At (300, 300) the
  // finger is far outside, so the direction is cut to length 1 and both axes read 0.7071.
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
  // The scripted -2 is limited to the axis range, while 0.3 above passes unchanged.
  EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
  // Clearing the axes hands control back to the stick, whose finger is already up, so it reads
  // zero.
  Input::SetScriptedAxes(std::nullopt);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
}

TEST_F(StickFixture, ArrowKeysAndWasdPushItFullyUntilAFingerTakesOver) {
  const float d = 0.70710678f;
  struct Case {
    std::vector<const char*> keys;
    Vector2 expected;
  };
  // Opposite keys cancel, so W, S and D leave only D. Diagonals are scaled to length 1, two keys
  // for the same way do not add up, and keys without a direction count for nothing. Names match in
  // either case.
  const Case cases[] = {
      {{"Right"}, {1, 0}},          {{"d"}, {1, 0}},        {{"Left"}, {-1, 0}},       {{"A"}, {-1, 0}},
      {{"Up"}, {0, 1}},             {{"W"}, {0, 1}},        {{"Down"}, {0, -1}},       {{"S"}, {0, -1}},
      {{"Up", "Right"}, {d, d}},    {{"A", "S"}, {-d, -d}}, {{"Left", "W"}, {-d, d}},  {{"Left", "Right"}, {0, 0}},
      {{"W", "S", "D"}, {1, 0}},    {{"Left", "A"}, {-1, 0}}, {{"Space", "Q"}, {0, 0}},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const char* k : c.keys) {
      Input::QueueKey(k, true);
      label += std::string(k) + " ";
    }
    // All keys of a case go down in this one frame, since a key waits only for its own earlier
    // events.
    rt.Step();
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5f) << label;
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5f) << label;
    for (const char* k : c.keys) Input::QueueKey(k, false);
    rt.Step();
    EXPECT_EQ(stick->Direction(), (Vector2{0, 0})) << "after releasing " << label;
  }
  // Letting go of one of two keys for the same way keeps the push.
  Input::QueueKey("Left", true);
  Input::QueueKey("A", true);
  rt.Step();
  Input::QueueKey("A", false);
  rt.Step();
  EXPECT_EQ(stick->Direction(), (Vector2{-1, 0}));
  // A finger on the stick wins while it is down, even at the centre; lifting it gives the
  // keys back.
  const Vector2 press{200, 300};
  Input::QueuePointerDown(press);
  rt.Step();
  // Left is still held here, yet the finger resting at the centre gives zero: the two sources are
  // not mixed.
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
  Input::QueuePointerMove(press + Vector2{0, 37.5f});
  rt.Step();
  // 37.5 pixels up is half the radius, and the held Left adds nothing to the horizontal axis.
  EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-3f);
  EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-3f);
  Input::QueuePointerUp(press);
  rt.Step();
  EXPECT_EQ(stick->Direction(), (Vector2{-1, 0}));
  Input::QueueKey("Left", false);
  rt.Step();
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
}

TEST_F(StickFixture, AScriptHoldsAKeyUntilItsKeyupAndEscapeIsSeenOnce) {
  Application::ResetQuit();
  ScriptParse parsed = ParseInputScript("0 keydown Right\n0.25 keyup RIGHT\n0.5 key Escape\n", "k.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // Checked before the commands are moved into the system below, after which the parsed list must
  // not be read.
  EXPECT_EQ(parsed.commands[0].kind, ScriptCommand::Kind::KeyDown);
  EXPECT_EQ(parsed.commands[1].kind, ScriptCommand::Kind::KeyUp);
  rt.AddSystem<InputScriptSystem>(-200, std::move(parsed.commands), "k.txt");
  int rightFrames = 0, escapes = 0;
  for (int frame = 0; frame < 60; ++frame) {
    rt.Step();
    if (stick->Horizontal() == 1.0f) ++rightFrames;
    escapes += Input::GetEscapeDown();
  }
  // Held from the first frame to the one at a quarter second (60 frames a second).
  EXPECT_GE(rightFrames, 14);
  EXPECT_LE(rightFrames, 16);
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
  EXPECT_EQ(escapes, 1);
  EXPECT_FALSE(Application::quitRequested());  // quitting on Escape is the app loop's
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
      {"1 keydown\n", "s.txt:1: keydown needs a key name"},
      {"1 keyup A B\n", "s.txt:1: keyup takes one key name"},
      {"1 click\n", "s.txt:1: click needs an object path"},
      {"1 screenshot\n", "s.txt:1: screenshot needs a file name"},
      {"-1 quit\n", "s.txt:1: \"-1\" is not a time"},
      {"1 quit\n2 quit now\n", "s.txt:2: quit takes nothing after it"},
  };
  for (const Case& c : cases) {
    ScriptParse p = ParseInputScript(c.source, "s.txt");
    EXPECT_FALSE(p.ok()) << c.source;
    EXPECT_NE(p.error.find(c.expected), std::string::npos) << p.error;
    // One bad line empties the whole result, even when the lines before it were good, as in the
    // first case, so half a script cannot run.
    EXPECT_TRUE(p.commands.empty());
  }
  ScriptParse missing = LoadInputScript("/nonexistent/script.txt");
  EXPECT_NE(missing.error.find("cannot read the script file (No such file or directory)"), std::string::npos)
      << missing.error;
}

TEST(InputScript, CommentsStartAtAWordAndNulAndWildNumbersAreRefused) {
  struct Case {
    // A std::string, because two of the sources hold a NUL, which would cut a plain C string
    // short.
    std::string source;
    const char* error;   // empty: parses
    const char* text;    // the first command's argument
  };
  // A # opens a comment only at the start of a word, so Item#2 stays whole, while "tap 10 # 20" is
  // left with a single number and is refused. 1e300 and -1e39 are beyond the range of a float.
  const Case cases[] = {
      {"0 dump out.json # final\n", "", "out.json"},
      {"0 dump out dir/a.json\t#\tnote\n", "", "out dir/a.json"},
      {"0 click Canvas/Item#2\n", "", "Canvas/Item#2"},
      {"0 tap #centre\n1 quit\n", "", ""},
      {"  # indented comment\n0 quit # done\n", "", ""},
      {"0 tap 10 # 20\n", "s.txt:1: tap takes no position or two numbers", ""},
      {"0 quit\n0 dump a" + std::string(1, '\0') + "b.json\n", "s.txt:2: the line holds a NUL byte", ""},
      {std::string(1, '\0') + "\n", "s.txt:1: the line holds a NUL byte", ""},
      {"0 tap 1e300 5\n", "s.txt:1: tap takes no position or two numbers", ""},
      {"0 down 5 -1e39\n", "s.txt:1: down needs a position", ""},
      {"inf quit\n", "s.txt:1: \"inf\" is not a time", ""},
  };
  for (const Case& c : cases) {
    ScriptParse p = ParseInputScript(c.source, "s.txt");
    if (*c.error) {
      EXPECT_NE(p.error.find(c.error), std::string::npos) << c.source << " -> " << p.error;
      EXPECT_TRUE(p.commands.empty());
      continue;
    }
    ASSERT_TRUE(p.ok()) << c.source << " -> " << p.error;
    // Stops the test here if nothing was parsed, since the next line reads the first command.
    ASSERT_FALSE(p.commands.empty()) << c.source;
    EXPECT_EQ(p.commands[0].text, c.text) << c.source;
  }
}

TEST(InputScript, OnlyRegularFilesAreReadAndOutputFoldersAreCheckedFirst) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(ARK_BINARY_DIR) / "input_script_files";
  // Clears what an interrupted run may have left; mkfifo fails when the path already exists.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.txt");
  const fs::path fifo = dir / "fifo.txt";
  // Opening a FIFO for reading normally blocks until a writer comes, so the loader has to
  // recognise it by its kind or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(dir / "dump.txt") << "0 tap\n1 dump " << (dir / "missing" / "s.json").string() << "\n";
  // Here the folder exists, but the target path is itself a folder.
  std::ofstream(dir / "shot.txt") << "1 screenshot " << (dir / "folder.txt").string() << "\n";
  // The output file need not exist beforehand; it is enough that its folder does.
  std::ofstream(dir / "good.txt") << "1 dump " << (dir / "s.json").string() << "\n1 quit\n";
  struct Case {
    fs::path file;
    const char* error;
  };
  const Case cases[] = {
      {dir / "folder.txt", "cannot read the script file (is a folder, not a file)"},
      {fifo, "cannot read the script file (is a FIFO, not a regular file)"},  // and returns at once
      {dir / "dump.txt", "dump.txt:2: dump \""},
      {dir / "shot.txt", "shot.txt:1: screenshot \""},
  };
  for (const Case& c : cases) {
    ScriptParse p = LoadInputScript(c.file.string());
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    EXPECT_TRUE(p.commands.empty());
  }
  // The message carries the system's reason as well as the line, so a missing folder can be told
  // from a target of the wrong kind.
  EXPECT_NE(LoadInputScript((dir / "dump.txt").string()).error.find("No such file or directory"), std::string::npos);
  EXPECT_NE(LoadInputScript((dir / "shot.txt").string()).error.find("is a folder"), std::string::npos);
  ScriptParse good = LoadInputScript((dir / "good.txt").string());
  EXPECT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.commands.size(), 2u);
  fs::remove_all(dir);
}

// Many taps due at once, then quit: every press arrives, in order, each seen down then up, and
// the run ends only after the last release.
TEST(InputScript, ManyTapsThenQuitAreAllDeliveredInOrder) {
  // A quit request left over from an earlier test would end the loop below before its first frame.
  Application::ResetQuit();
  Runtime rt;
  Screen::SetSize(540, 960);
  const int taps = 300;
  std::string source;
  for (int i = 0; i < taps; ++i) source += "0 tap " + std::to_string(i) + " 0\n";
  source += "0 key Space\n0 quit\n";
  ScriptParse parsed = ParseInputScript(source, "taps.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  InputSystem::Get();
  rt.AddSystem<InputScriptSystem>(-200, std::move(parsed.commands), "taps.txt");
  std::vector<float> pressedAt;
  int releases = 0, frames = 0, lastRelease = -1, spaceDown = -1;
  bool held = false;
  // The cap of 3000 frames turns a script that never quits into a failed test instead of a hang.
  while (!Application::quitRequested() && frames < 10 * taps) {
    rt.Step();
    if (Input::GetMouseButtonDown(0)) {
      EXPECT_FALSE(held) << "a press before the last one was released, frame " << frames;
      pressedAt.push_back(Input::mousePosition().x);
      held = true;
    }
    if (Input::GetMouseButtonUp(0)) {
      ++releases;
      lastRelease = frames;
      held = false;
    }
    if (Input::GetKeyDown("Space")) spaceDown = frames;
    ++frames;
  }
  ASSERT_EQ(static_cast<int>(pressedAt.size()), taps);
  for (int i = 0; i < taps; ++i) ASSERT_FLOAT_EQ(pressedAt[static_cast<size_t>(i)], static_cast<float>(i)) << i;
  EXPECT_EQ(releases, taps);
  EXPECT_FALSE(Input::GetKey("Space"));  // the key's release came before the end too
  // The script keeps its own order across devices: Space waits until the last tap is released,
  // although keys queued directly would overtake waiting pointer events.
  EXPECT_GT(spaceDown, lastRelease);
  // Two frames a tap, two for the key, and the frame that quits.
  EXPECT_LE(frames, 2 * taps + 4);
  Application::ResetQuit();
}

TEST(InputScript, AFailedActionEndsTheRunNamingTheLine) {
  Application::ResetQuit();
  Runtime rt;
  Screen::SetSize(540, 960);
  // Parsing succeeds although no such object exists, because object paths are looked up only when
  // the command runs.
  ScriptParse parsed = ParseInputScript("0 tap\n0.05 click Canvas/Missing\n5 quit\n", "s.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  InputSystem::Get();
  auto* script = rt.AddSystem<InputScriptSystem>(-200, std::move(parsed.commands), "s.txt");
  // Set up before the loop so that the message logged during the run is caught.
  LogCapture log;
  int frames = 0;
  while (!Application::quitRequested() && frames < 100) rt.Step(), ++frames;
  EXPECT_TRUE(script->failed());
  // The click is due at 0.05 s, about frame 3, and the scripted quit only at 5 s, about frame 300.
  // Ending within 10 frames therefore shows that the failure stopped the run.
  EXPECT_LT(frames, 10);
  EXPECT_TRUE(log.Contains("s.txt:2: click \"Canvas/Missing\" failed: no active object has that path"));
  Application::ResetQuit();
}

TEST(InputScript, GoodScriptsParseInTimeOrder) {
  // The quit stands first in the text but is due last. The tap and the click share a time and keep
  // their order in the file.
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
  // A path may hold spaces, and the carriage return of a Windows line ending is not part of it.
  EXPECT_EQ(p.commands[3].text, "out dir/a.png");
  EXPECT_EQ(p.commands[4].kind, ScriptCommand::Kind::Quit);
  // Sorting by time leaves each command its source line, so a failure at run time can still name
  // it.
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
  // Anchored at the bottom centre and 200 units up, which is 100 pixels on this screen, so the
  // button sits around x 270, 100 pixels above the bottom edge.
  go->AddComponent<RectTransform>()->Place({0.5f, 0.0f}, {0, 200}, {300, 120});
  go->AddComponent<Image>();
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->onClick += [&] { ++clicks; };
  const std::string path = std::string(ARK_BINARY_DIR) + "/input_script_test.txt";
  // A script counts y down from the top of the window, while the positions given to Input count up
  // from the bottom.
  std::ofstream(path) << "0.1 click Canvas/Start\n0.2 tap 270 860\n0.3 axis -1 0\n0.5 quit\n";
  std::string error;
  // Covers the whole way from a file on disk to a system in the running Runtime, which therefore
  // has to exist first; the tests above parse and add the system by hand.
  ASSERT_TRUE(InputScriptSystem::Install(path, error)) << error;
  bool gamePressSeen = false;
  int frames = 0;
  while (!Application::quitRequested() && frames < 100) {
    rt.Step();
    // Gathered over all frames, because a press is reported only in the frame it happens.
    gamePressSeen |= Input::GetGamePointerDown();
    ++frames;
  }
  // The click by path, and the tap at the button's place (window y 860 from the top is 100 px
  // from the bottom, inside the button): two clicks, and no press reached the game.
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(gamePressSeen);
  // The quit is due at 0.5 s, which is 30 frames, with up to two more for the run to wind up.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  // Nothing in the script clears the axes, so they still hold after the quit; checking for a value
  // first keeps the dereference below valid.
  ASSERT_TRUE(Input::scriptedAxes().has_value());
  EXPECT_EQ(*Input::scriptedAxes(), (Vector2{-1, 0}));
  Application::ResetQuit();
}
