/*
 * Holds the game clock and the process-wide application flags in file-level globals. BeginFrame
 * advances the frame clock once per call, while the detail functions move the separate fixed clock
 * and switch deltaTime and time over to it during a fixed step. Time::Reset restores the clock
 * alone; the quit request and failure have their own ResetQuit.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace platform {

namespace {
// Reset assigns a fresh copy, so these defaults are also the values after every reset, timeScale
// included.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  bool inFixed = false;
};
TimeState g_time;

#ifdef ARK_RELEASE
bool g_development = false;
#else
bool g_development = true;
#endif
bool g_headless = false;
bool g_quit = false;
std::string g_failure;
int g_targetFrameRate = -1;
}  // namespace

// Code shared by frame and fixed-step calls can use deltaTime in both, since the flag picks the
// matching step.
float Time::deltaTime() { return g_time.inFixed ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.unscaledDeltaTime; }
double Time::time() { return g_time.inFixed ? g_time.fixedTime : g_time.time; }
double Time::unscaledTime() { return g_time.unscaledTime; }
double Time::fixedTime() { return g_time.fixedTime; }
float Time::timeScale() { return g_time.timeScale; }
void Time::timeScale(float scale) { g_time.timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return g_time.fixedDeltaTime; }
// The lower bound keeps the step above zero: 0 or a negative value becomes 0.0001.
void Time::fixedDeltaTime(float step) { g_time.fixedDeltaTime = std::max(0.0001f, step); }
int64_t Time::frameCount() { return g_time.frameCount; }
bool Time::inFixedTimeStep() { return g_time.inFixed; }
float Time::maximumDeltaTime() { return g_time.maximumDeltaTime; }

void Time::Reset() { g_time = TimeState{}; }

void Time::BeginFrame(float unscaledDelta) {
  unscaledDelta = std::max(0.0f, unscaledDelta);
  g_time.frameCount++;
  g_time.unscaledDeltaTime = unscaledDelta;
  g_time.unscaledTime += unscaledDelta;
  // The cap comes before the scale and leaves unscaled time alone. A 2 s stall at timeScale 0.5
  // adds 2 s to unscaledTime but only 1/3 * 0.5, about 0.167 s, to time.
  g_time.deltaTime = std::min(unscaledDelta, g_time.maximumDeltaTime) * g_time.timeScale;
  g_time.time += g_time.deltaTime;
}

// Fixed-step bookkeeping lives in Runtime; it flips `inFixed` through this friend-only door.
namespace detail {
void SetInFixedStep(bool inFixed) { g_time.inFixed = inFixed; }
void AdvanceFixedTime(float step) { g_time.fixedTime += step; }
}  // namespace detail

int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::targetFrameRate(int fps) { g_targetFrameRate = fps; }
bool Application::isDevelopmentBuild() { return g_development; }
void Application::SetDevelopmentBuild(bool value) { g_development = value; }
bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool value) { g_headless = value; }
void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::Fail(const std::string& reason) {
  // An empty string means no failure, so an empty reason is replaced by a default text to keep the
  // failure visible.
  if (g_failure.empty()) g_failure = reason.empty() ? "the run failed" : reason;
  g_quit = true;
}
const std::string& Application::failure() { return g_failure; }
void Application::ResetQuit() {
  g_quit = false;
  g_failure.clear();
}

}  // namespace platform
