/*
 * Registers lights with the render system while they are enabled, and keeps global ambient and
 * shadow settings that callers can change through the returned references.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace platform {

void Light::OnEnable() { RenderSystem::Get()->Add(this); }
void Light::OnDisable() {
  // Find may return null, and removal is then skipped.
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

Color& RenderSettings::ambientSky() {
  static Color c{0.62f, 0.68f, 0.80f, 1.0f};
  return c;
}
Color& RenderSettings::ambientGround() {
  static Color c{0.40f, 0.36f, 0.32f, 1.0f};
  return c;
}
float& RenderSettings::shadowStrength() {
  static float s = 0.35f;
  return s;
}

}  // namespace platform
