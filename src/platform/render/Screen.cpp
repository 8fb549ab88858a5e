/*
 * Holds one screen size and scale for the whole process, replaced together by SetSize.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace platform {

namespace {
int g_width = 540, g_height = 960;
float g_pixelsPerUnit = 1.0f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::pixelsPerUnit() { return g_pixelsPerUnit; }
void Screen::SetSize(int width, int height, float pixelsPerUnit) {
  // A size of 0 x -5 is stored as 1 x 1.
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
  // Zero, negative or NaN falls back to 1.
  g_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
}

}  // namespace platform
