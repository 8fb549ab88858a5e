#pragma once
// Private to the platform: an SDL window with an OpenGL ES 3.0 context (or desktop 3.3 core
// when ES is not offered). A hidden window serves headless screenshots; with no X display the
// offscreen video driver gives a context with no window system at all.
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct GLContextDef {
  std::string title = "Ark Isles";
  int width = 540, height = 960;  // window units
  bool hidden = false;
  bool resizable = true;
};

class GLContext {
 public:
  // nullptr with a message in `error` when no window or context can be made.
  static std::unique_ptr<GLContext> Create(const GLContextDef& def, std::string& error);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  SDL_Window* window() const { return window_; }
  bool isES() const { return es_; }
  void MakeCurrent();
  void Swap();
  // Drawable size in pixels (differs from the window size on high-DPI displays).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;

  // True when some GL context is current on this thread.
  static bool AnyCurrent();
  // Whether the current context is OpenGL ES.
  static bool CurrentIsES();

 private:
  GLContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = true;
};

}  // namespace platform
