/*
 * Gives every constructed material, copies included, its own id from one shared counter;
 * assignment changes only the look.
 */
#include "platform/render/Material.h"

#include <atomic>

namespace platform {

namespace {
// Atomic, so materials made on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMaterialId{1};
}

Material::Material() : id_(g_nextMaterialId++) {}

// A new field must be added both here and in operator=, or copies silently lose it.
Material::Material(const Material& other)
    : name(other.name), color(other.color), color2(other.color2), texture(other.texture),
      shading(other.shading), transparent(other.transparent), emission(other.emission),
      id_(g_nextMaterialId++) {}

Material& Material::operator=(const Material& other) {
  name = other.name;
  color = other.color;
  color2 = other.color2;
  texture = other.texture;
  shading = other.shading;
  transparent = other.transparent;
  emission = other.emission;
  return *this;
}

std::shared_ptr<Material> Material::Make(const Color& color, Shading shading) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->shading = shading;
  return m;
}

}  // namespace platform
