#pragma once
// Materials: how a surface is shaded. Renderers share a material or own a copy (the instance
// material). The colour travels per drawn instance, so two materials that differ only in colour
// still draw in one batch: a batch is one mesh with one shading, texture and blend state.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Types.h"
#include "platform/render/Texture.h"

namespace platform {

enum class Shading {
  Lit,    // soft directional light with hemisphere ambient
  Unlit,  // colour as is
  Water,  // animated waves between `color` (deep) and `color2` (crests, foam)
};

class Material {
 public:
  Material();
  Material(const Material& other);  // a copy gets its own id
  Material& operator=(const Material& other);  // keeps its own id

  std::string name;
  Color color{1.0f};
  Color color2{1.0f};   // second colour where a shading uses one (water crests)
  TexturePtr texture;   // optional; multiplied with the colour
  Shading shading = Shading::Lit;
  bool transparent = false;  // blended, drawn after opaque surfaces, no depth writes
  float emission = 0.0f;     // 0..1: how much the colour ignores lighting (glow)

  uint64_t id() const { return id_; }
  static std::shared_ptr<Material> Make(const Color& color, Shading shading = Shading::Lit);

 private:
  uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
