#include "platform/render/GLContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace platform {

namespace {
bool g_currentIsES = true;
bool g_contextMade = false;
}  // namespace

std::unique_ptr<GLContext> GLContext::Create(const GLContextDef& def, std::string& error) {
  if (def.hidden && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    // Nothing to show a window on: draw without a window system.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  // A window needs a display. SDL would quietly fall back to a driver that draws nowhere; that
  // happens only when asked for by name.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool asked = driver && *driver;
  if (!def.hidden && !asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "no display (DISPLAY and WAYLAND_DISPLAY are not set); run under xvfb-run, or set "
            "SDL_VIDEODRIVER=offscreen to draw without one";
    return nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a display (") + SDL_GetError() +
            "); run under xvfb-run, or set SDL_VIDEODRIVER=offscreen";
    return nullptr;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string picked = current ? current : "";
  if (!def.hidden && !asked && (picked == "offscreen" || picked == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display (SDL found only its \"" + picked + "\" driver); run under xvfb-run, or set "
            "SDL_VIDEODRIVER=offscreen to draw without one";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;

  std::unique_ptr<GLContext> ctx(new GLContext());
  struct Attempt {
    int profile, major, minor;
    bool es;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
  std::string lastError;
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // we draw into our own framebuffer object
    ctx->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    def.width, def.height, flags);
    if (!ctx->window_) {
      lastError = SDL_GetError();
      continue;
    }
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (ctx->context_) {
      ctx->es_ = a.es;
      g_currentIsES = a.es;
      g_contextMade = true;
      SDL_GL_MakeCurrent(ctx->window_, ctx->context_);
      return ctx;
    }
    lastError = SDL_GetError();
    SDL_DestroyWindow(ctx->window_);
    ctx->window_ = nullptr;
  }
  error = "cannot create an OpenGL ES 3.0 or OpenGL 3.3 context (" + lastError + ")";
  return nullptr;
}

GLContext::~GLContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

void GLContext::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  g_currentIsES = es_;
}
void GLContext::Swap() { SDL_GL_SwapWindow(window_); }
void GLContext::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void GLContext::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

bool GLContext::AnyCurrent() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext() != nullptr; }
bool GLContext::CurrentIsES() { return g_currentIsES; }

}  // namespace platform

// Sanitizer builds: the GL driver (Mesa's software renderer and the display libraries under
// SDL) keeps some allocations until the process ends, which the leak checker reports as leaks
// with no frame of ours. A run that opened a GL context skips the leak check; every other run
// (most tests) keeps it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __lsan_is_turned_off() { return platform::g_contextMade ? 1 : 0; }
#endif
