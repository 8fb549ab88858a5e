// The windowed side of the app: an SDL window with a GL context, the frame loop paced to the
// target frame rate, SDL events turned into Input, and pictures of the last frame for
// screenshots (windowed, or headless through an offscreen context).
#include "platform/app/Windowed.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/GLContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {

// Screen works in drawable pixels, and the ratio converts window units to them: a 540 wide window
// with a 1080 pixel drawable gives 2. A window width of 0 falls back to 1 and avoids the division.
void UpdateScreenSize(GLContext& ctx) {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  ctx.DrawableSize(dw, dh);
  ctx.WindowSize(ww, wh);
  Screen::SetSize(dw, dh, ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
}

// Window units (top-left origin) to screen pixels (bottom-left origin).
Vector2 ToScreen(float x, float y) {
  // With a scale of 2 and a screen 1920 pixels high, y = 100 from the top becomes 1920 - 200 =
  // 1720 from the bottom.
  const float k = Screen::pixelsPerUnit();
  return {x * k, static_cast<float>(Screen::height()) - y * k};
}

// Returns false when the window was closed.
bool PumpEvents(GLContext& ctx) {
  // Drains the whole queue even after a quit event, so `open` is only reported at the end.
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        // Handled in queue order, so pointer events after a resize are already converted with the
        // new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize(ctx);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
        // Left is 0, right is 1 and every other button counts as 2.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) Input::QueuePointerDown(p, button);
        else Input::QueuePointerUp(p, button);
        break;
      }
      case SDL_MOUSEMOTION:
        // SDL also makes mouse motion out of touches; without this check a finger's move would be
        // queued twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::QueuePointerMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Fingers are normalised 0..1 over the window, top-left origin.
        Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                  (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
        const int id = static_cast<int>(e.tfinger.fingerId);
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        // True when no touch is held or this finger is the first in the list. Further fingers are
        // queued as touches but do not move the pointer.
        const bool primary = Input::touchCount() == 0 || Input::GetTouch(0).fingerId == id;
        Input::QueueTouch(id, phase, p);
        // The first finger is also the primary pointer.
        if (primary) {
          if (phase == TouchPhase::Began) Input::QueuePointerDown(p);
          else if (phase == TouchPhase::Ended) Input::QueuePointerUp(p);
          else Input::QueuePointerMove(p);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key thus gives one press and one release, whatever the system's repeat rate.
        if (e.key.repeat) break;
        Input::QueueKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace

int RunWindowed(const AppOptions& options, const InstallContent& install) {
  if (!options.script.empty()) {
    // Parsed here only to report a bad script before a window opens; the script is installed from
    // its path further down.
    ScriptParse parsed = LoadInputScript(options.script);
    if (!parsed.ok()) {
      std::fprintf(stderr, "arkisles: script %s\n", parsed.error.c_str());
      return 2;
    }
  }
  std::string error;
  GLContextDef def;
  def.width = options.width;
  def.height = options.height;
  std::unique_ptr<GLContext> ctx = GLContext::Create(def, error);
  if (!ctx) {
    std::fprintf(stderr, "arkisles: no window can be opened: %s (use --headless to run without one)\n",
                 error.c_str());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);  // vsync is unreliable under virtual displays: we pace ourselves
  int status = 0;
  {
    // The block ends the runtime before the GL context is released below. Early returns keep the
    // same order, since locals are destroyed in reverse and `ctx` was made first.
    Runtime runtime;
    // Set before install, so the first scene is built against the real screen size.
    UpdateScreenSize(*ctx);
    InputSystem::Get();
    UISystem::Get();
    RenderSystem* rs = RenderSystem::Get();
    if (!rs->EnableGL(error)) {
      std::fprintf(stderr, "arkisles: the renderer cannot start: %s\n", error.c_str());
      return 1;
    }
    if (!options.script.empty() && !InputScriptSystem::Install(options.script, error)) {
      std::fprintf(stderr, "arkisles: script %s\n", error.c_str());
      return 2;
    }
    if ((status = install(options, error)) != 0) return ReportInstallError(status, error);
    using Clock = std::chrono::steady_clock;
    // Taken after install, so loading time does not count towards the first frame's step.
    auto last = Clock::now();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
      // Events are pumped before the step so that the frame sees the newest input. The quit check
      // here also catches a request made during install.
      if (!PumpEvents(*ctx) || Application::quitRequested()) break;
      auto now = Clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A stall of 2 s advances the game by only 0.1 s, and the lower bound keeps the step above
      // zero on the first frame, which starts almost at once.
      StepFrame(runtime, std::clamp(dt, 1e-4f, 0.1f));
      int dw = 0, dh = 0;
      ctx->DrawableSize(dw, dh);
      rs->PresentToWindow(dw, dh);
      ctx->Swap();
      // A quit asked for in the step still shows its frame but skips the wait.
      if (Application::quitRequested()) break;
      // Read again each frame, so a changed target applies at once; 0 or less means 60, which also
      // keeps the division below valid.
      const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
      // Counted from the start of the frame, so work time is included: at 60 fps 5 ms of work
      // leaves about 11.7 ms of sleep. A late frame does not sleep, and the next one is not
      // shortened to catch up.
      auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(frameEnd);
    }
    if (!Application::failure().empty()) {
      std::fprintf(stderr, "arkisles: %s\n", Application::failure().c_str());
      status = 1;
    }
    // Done while the runtime and the context still exist, as the picture comes from the renderer.
    // A failure is noted in `status` and the remaining outputs are still tried.
    if (!options.screenshot.empty() && !rs->WriteScreenshot(options.screenshot, error)) {
      std::fprintf(stderr, "arkisles: --screenshot: %s\n", error.c_str());
      status = 1;
    }
    if (!WriteRunEndFiles()) status = 1;
    if (!options.dumpState.empty() && !WriteSnapshot(options.dumpState, error)) {
      std::fprintf(stderr, "arkisles: --dump-state: %s\n", error.c_str());
      status = 1;
    }
    if (ScriptFailed()) status = 1;
  }
  // The context goes first because it depends on the video subsystem that is shut down next.
  ctx.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return status;
}

int FinishHeadlessRun(const AppOptions& options) {
  if (options.screenshot.empty()) return 0;
  RenderSystem* rs = RenderSystem::Get();
  std::string error;
  // The headless loop presents no frames, so the scene is drawn once here before the picture is
  // written. The first call that fails ends the chain and leaves its reason in `error`.
  if (!rs || !rs->DrawNow(error) || !rs->WriteScreenshot(options.screenshot, error)) {
    std::fprintf(stderr, "arkisles: --screenshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace platform
