// The island mover: any deflection moves the main island at full speed along the world axes,
// nothing moves while paused or with steering off, switching steering off keeps a quarter of
// the drift, and the map's edge holds the island.
#include <gtest/gtest.h>

#include <cmath>

#include "island_fixture.h"
#include "levelflow/LevelScreens.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

using namespace game;
using island_test::IslandScene;
using platform::Vector2;
using platform::Vector3;

TEST(IslandMoverTest, AnyDeflectionMovesAtFullSpeedAlongTheWorldAxes) {
  struct Case {
    const char* name;
    Vector2 axes;
    bool paused, controllable;
    Vector3 step;  // expected travel in one second
  };
  const Case cases[] = {
      {"tenth right", {0.1f, 0.0f}, false, true, {15, 0, 0}},
      {"full down", {0.0f, -1.0f}, false, true, {0, 0, -15}},
      {"diagonal", {0.3f, 0.3f}, false, true, {15 / std::sqrt(2.0f), 0, 15 / std::sqrt(2.0f)}},
      {"centred", {0.0f, 0.0f}, false, true, {0, 0, 0}},
      {"paused", {1.0f, 0.0f}, true, true, {0, 0, 0}},
      {"steering off", {1.0f, 0.0f}, false, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    IslandScene s;
    s.rt.Step();
    s.flow->isGamePause = c.paused;
    s.mover->m_isControllable = c.controllable;
    const Vector3 from = s.island->transform()->position();
    platform::Input::SetScriptedAxes(c.axes);
    s.rt.StepFrames(60);
    const Vector3 moved = s.island->transform()->position() - from;
    EXPECT_NEAR(moved.x, c.step.x, 0.05f) << c.name;
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(moved.z, c.step.z, 0.05f) << c.name;
  }
}

TEST(IslandMoverTest, SteeringOffKeepsAQuarterOfTheDrift) {
  IslandScene s;
  s.rt.Step();
  platform::Rigidbody* body = s.mover->rb.get();
  body->velocity({4.0f, 0.0f, -2.0f});
  s.mover->isControllable(false);
  EXPECT_FALSE(s.mover->isControllable());
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().z, -0.5f, 1e-4f);
  s.mover->isControllable(true);
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f) << "switching on leaves the velocity";
}

TEST(IslandMoverTest, MapEdgeHoldsTheIslandAndItSlidesAlongIt) {
  IslandScene s;
  s.mover->mapRadius = 10.0f;
  s.rt.Step();
  platform::LogCapture log;
  platform::Input::SetScriptedAxes(Vector2{1.0f, 0.0f});
  s.rt.StepFrames(90);  // 22.5 units of travel
  Vector3 p = s.island->transform()->position();
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);

  // Steering along the rim and outward at once slides round the edge.
  platform::Input::SetScriptedAxes(Vector2{1.0f, 1.0f});
  s.rt.StepFrames(30);
  p = s.island->transform()->position();
  EXPECT_NEAR(std::hypot(p.x, p.z), 10.0f, 1e-3f);
  EXPECT_GT(p.z, 3.0f);
  EXPECT_EQ(log.Count(platform::LogLevel::Note, "Main island reached the edge of the map"), 1);

  // Back inside the map, steering is free again.
  platform::Input::SetScriptedAxes(Vector2{-1.0f, 0.0f});
  s.rt.StepFrames(30);
  EXPECT_LT(s.island->transform()->position().x, p.x - 7.0f);
}

TEST(IslandMoverTest, TutorialCountsTouchTimeWhileTheStickIsDeflected) {
  struct TutorialScreens : LevelScreens {
    int touchTimeCalls = 0;
    bool isTutorialOn() const override { return true; }
    void SetTouchTime() override { ++touchTimeCalls; }
  };
  auto owned = std::make_unique<TutorialScreens>();
  TutorialScreens* screens = owned.get();
  InstallScreens(std::move(owned));
  {
    IslandScene s;
    s.rt.Step();
    s.mover->m_isControllable = false;  // counted even while steering is off
    s.rt.StepFrames(30);
    EXPECT_EQ(s.mover->touchTime, 0.0f) << "a centred stick is no touch";
    platform::Input::SetScriptedAxes(Vector2{0.5f, 0.0f});
    s.rt.StepFrames(54);
    EXPECT_NEAR(s.mover->touchTime, 0.9f, 1e-3f);
    EXPECT_EQ(screens->touchTimeCalls, 0);
    s.rt.StepFrames(12);
    EXPECT_GT(screens->touchTimeCalls, 0);
  }
  InstallScreens(std::make_unique<LevelScreens>());
}
