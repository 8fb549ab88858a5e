#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/Sprite.h"

namespace platform::sprites {

namespace {
// Fills a white texture whose alpha is a coverage computed from a signed distance (pixels,
// negative inside), antialiased over one pixel.
TexturePtr FromDistance(int w, int h, const std::function<float(float, float)>& dist,
                        const std::function<float(float, float)>& shade = {}) {
  auto tex = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float a = std::clamp(0.5f - dist(px, py), 0.0f, 1.0f);
      float v = shade ? shade(px, py) : 1.0f;
      tex->SetPixel(x, y, Color{v, v, v, a});
    }
  return tex;
}

float RoundBox(float px, float py, float w, float h, float r) {
  float qx = std::abs(px - w * 0.5f) - (w * 0.5f - r);
  float qy = std::abs(py - h * 0.5f) - (h * 0.5f - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

SpritePtr Make(TexturePtr tex, float border = 0.0f) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(tex);
  s->border = Vector4{border};
  return s;
}
}  // namespace

SpritePtr RoundedRect(int radius) {
  const int size = radius * 2 + 8;
  auto tex = FromDistance(size, size, [&](float x, float y) {
    return RoundBox(x, y, static_cast<float>(size), static_cast<float>(size), static_cast<float>(radius));
  });
  tex->name = "rounded rect";
  return Make(tex, static_cast<float>(radius + 2));
}

SpritePtr Circle(int d) {
  const float r = static_cast<float>(d) * 0.5f;
  auto tex = FromDistance(d, d, [&](float x, float y) { return std::hypot(x - r, y - r) - (r - 1.0f); });
  tex->name = "circle";
  return Make(tex);
}

SpritePtr Ring(int d, float thickness) {
  const float r = static_cast<float>(d) * 0.5f, t = r * thickness;
  auto tex = FromDistance(d, d, [&](float x, float y) {
    return std::abs(std::hypot(x - r, y - r) - (r - 1.0f - t * 0.5f)) - t * 0.5f;
  });
  tex->name = "ring";
  return Make(tex);
}

SpritePtr Triangle(int size) {
  const float s = static_cast<float>(size);
  // Pointing up: texture row 0 is the top, so the apex sits at y = 0.
  auto tex = FromDistance(size, size, [&](float x, float y) {
    float cx = x - s * 0.5f;
    float d1 = y - s * 0.92f;  // base
    // Two slanted sides through the apex (s/2, s*0.08) and the base corners.
    float nx = 0.894f, ny = -0.447f;  // normal of a 2:1 slope
    float d2 = (std::abs(cx) * nx + (y - s * 0.08f) * ny);
    return std::max(d1, d2);
  });
  tex->name = "triangle";
  return Make(tex);
}

SpritePtr SoftDot(int d) {
  const float r = static_cast<float>(d) * 0.5f;
  auto tex = std::make_shared<Texture>(d, d);
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      float q = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      float a = std::clamp(1.0f - q, 0.0f, 1.0f);
      tex->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)});
    }
  tex->name = "soft dot";
  return Make(tex);
}

SpritePtr RaisedButton(int radius, int lip) {
  const int size = radius * 2 + lip + 8;
  const float fs = static_cast<float>(size);
  auto tex = FromDistance(
      size, size,
      [&](float x, float y) { return RoundBox(x, y, fs, fs, static_cast<float>(radius)); },
      [&](float x, float y) {
        // The face is white; the lower lip is darker, with a soft highlight line on top.
        float face = RoundBox(x, y, fs, fs - static_cast<float>(lip), static_cast<float>(radius));
        float lipShade = 0.72f;
        float v = face < 0.0f ? 1.0f : lipShade;
        if (face > -1.0f && face < 0.5f) v = lipShade + (1.0f - lipShade) * std::clamp(-face, 0.0f, 1.0f);
        (void)x;
        return v;
      });
  tex->name = "raised button";
  auto s = Make(tex, static_cast<float>(radius + 2));
  s->border = Vector4{static_cast<float>(radius + 2), static_cast<float>(radius + lip + 2),
                      static_cast<float>(radius + 2), static_cast<float>(radius + 2)};
  return s;
}

SpritePtr Heart(int size) {
  const float s = static_cast<float>(size);
  auto tex = FromDistance(size, size, [&](float x, float y) {
    // Two circles and a point, in units of the picture (y down in the texture).
    float u = (x - s * 0.5f) / (s * 0.5f), v = (y - s * 0.45f) / (s * 0.5f);
    float c1 = std::hypot(u + 0.42f, v + 0.2f) - 0.46f;
    float c2 = std::hypot(u - 0.42f, v + 0.2f) - 0.46f;
    float tri = std::max(std::abs(u) * 0.78f + v * 0.63f - 0.55f, -v - 0.2f);
    return std::min({c1, c2, tri}) * s * 0.5f;
  });
  tex->name = "heart";
  return Make(tex);
}

SpritePtr Star(int size) {
  const float s = static_cast<float>(size);
  auto tex = FromDistance(size, size, [&](float x, float y) {
    float u = x - s * 0.5f, v = s * 0.52f - y;
    float a = std::atan2(u, v), r = std::hypot(u, v);
    const float k = 6.2831853f / 5.0f;
    float seg = std::fmod(std::fmod(a, k) + k, k) - k * 0.5f;
    float outer = s * 0.48f, inner = s * 0.2f;
    // Distance to the star's edge along this angle, linear between tip and notch.
    float edge = inner + (outer - inner) * (1.0f - std::abs(seg) / (k * 0.5f));
    return (r - edge) * 0.8f;
  });
  tex->name = "star";
  return Make(tex);
}

}  // namespace platform::sprites
