/*
 * Hands out materials from a process-wide cache, so a change to a returned material shows on
 * everything painted with it.
 */
#include "content/look/Palette.h"

#include <cmath>
#include <map>
#include <tuple>

namespace content::look {

platform::MaterialPtr SharedMaterial(const Color& color, platform::Shading shading, bool transparent) {
  static std::map<std::tuple<int, int, int, int, int, bool>, platform::MaterialPtr> cache;
  // Rounds to 255 steps: 0.5 and 0.501 both give 128 and share one material.
  auto q = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  auto key = std::make_tuple(q(color.r), q(color.g), q(color.b), q(color.a), static_cast<int>(shading), transparent);
  auto& m = cache[key];
  if (!m) {
    m = platform::Material::Make(color, shading);
    m->transparent = transparent;
  }
  return m;
}

}  // namespace content::look
