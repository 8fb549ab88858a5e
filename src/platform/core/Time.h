#pragma once
// Game time. The runtime advances it once per frame; during fixed steps `deltaTime` is the
// fixed step. Headless runs step at a fixed 1/60 s so a run is reproducible.
#include <cstdint>
#include <string>

namespace platform {

class Time {
 public:
  static float deltaTime();          // scaled; the fixed step inside fixed-step calls
  static float unscaledDeltaTime();
  static double time();              // game time since start, scaled
  static double unscaledTime();
  static double fixedTime();
  static float timeScale();
  static void timeScale(float scale);  // >= 0; 0 stops game time, fixed steps and game-time waits
  static float fixedDeltaTime();       // 0.02 s
  static void fixedDeltaTime(float step);
  static int64_t frameCount();
  static bool inFixedTimeStep();
  // Longest game-time step one frame may take (keeps a stall from running hundreds of fixed steps).
  static float maximumDeltaTime();

 private:
  friend class Runtime;
  static void Reset();
  static void BeginFrame(float unscaledDelta);
};

// Process-wide settings of the running game.
class Application {
 public:
  // Frames per second the windowed loop paces itself to; -1 for as fast as possible.
  static int targetFrameRate();
  static void targetFrameRate(int fps);
  // Development builds show development tools and log more. Release builds are configured with
  // -DARK_RELEASE=ON; tests may override the flag.
  static bool isDevelopmentBuild();
  static void SetDevelopmentBuild(bool value);
  static bool isHeadless();
  static void SetHeadless(bool value);
  // Asks the app loop to end after the current frame.
  static void Quit();
  static bool quitRequested();
  // Ends the run as failed: the app loop stops after the current frame, prints the reason and
  // exits with status 1. The first reason given is kept.
  static void Fail(const std::string& reason);
  static const std::string& failure();  // empty while nothing failed
  // Clears the quit request and the failure.
  static void ResetQuit();
};

}  // namespace platform
