#pragma once
// A directional light: the scene's sun. The first enabled one lights the scene; with none, a
// soft default from the upper left is used. Ambient light comes from RenderSettings.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  void OnEnable() override;
  void OnDisable() override;
};

struct RenderSettings {
  static Color& ambientSky();     // ambient from above
  static Color& ambientGround();  // ambient from below
  static float& shadowStrength(); // darkness of blob shadows, 0..1
};

}  // namespace platform
