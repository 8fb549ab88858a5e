#pragma once
// The size of what is drawn, in pixels: the window's drawable area, or the size a headless run
// was given (--width/--height). Screen points have their origin at the bottom-left corner.
namespace platform {

class Screen {
 public:
  static int width();
  static int height();
  // Drawable pixels per window unit (2 on a high-DPI display, 1 headless).
  static float pixelsPerUnit();
  static void SetSize(int width, int height, float pixelsPerUnit = 1.0f);
};

}  // namespace platform
