/*
 * Derives the pixel scale and canvas size from the current screen on each call, and registers the
 * canvas with the UI system while enabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"

namespace platform {

float Canvas::scaleFactor() const {
  const float sw = static_cast<float>(Screen::width()) / referenceResolution.x;
  const float sh = static_cast<float>(Screen::height()) / referenceResolution.y;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Ratios 2 and 0.5 at m = 0.5 give 2^(0.5 - 0.5) = 1.
  return std::exp2(std::log2(sw) * (1.0f - m) + std::log2(sh) * m);
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::OnEnable() { UISystem::Get()->Add(this); }
void Canvas::OnDisable() {
  if (auto* ui = UISystem::Find()) ui->Remove(this);
}

}  // namespace platform
