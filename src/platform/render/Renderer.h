#pragma once
// Renderers: components that hold what to draw; the render system reads them each frame.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class Renderer : public Component {
 public:
  // Shared material: changing it changes every renderer that shares it.
  MaterialPtr sharedMaterial;
  // The renderer's own material: copied from the shared one on first use, then only this
  // renderer's. Setting it replaces both.
  Material* material();
  void material(MaterialPtr m) { sharedMaterial = std::move(m); ownsMaterial_ = true; }
  const Material* drawnMaterial() const { return sharedMaterial.get(); }

  // World bounds of what it draws (mesh bounds through the object's transform).
  virtual Bounds bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  Renderer(const Renderer& other);

 protected:
  // What the render system draws it as; it keeps each kind in its own list of typed pointers.
  enum class Kind : uint8_t { Mesh, Sprite, Other };
  explicit Renderer(Kind kind = Kind::Other) : kind_(kind) {}

  friend class RenderSystem;
  bool ownsMaterial_ = false;
  bool lodHidden_ = false;  // set each frame by a LODGroup that lists this renderer
  Kind kind_;
  ListSlot renderSlot_;
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(Kind::Mesh) {}
  MeshPtr mesh;
  Bounds bounds() const override;
  void WriteState(Json& out) const override;
};

// A textured quad facing the camera (billboard) or lying in its object's XY plane.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(Kind::Sprite) {}
  TexturePtr sprite;
  Color color{1.0f};
  Vector2 size{1.0f, 1.0f};  // world units
  bool billboard = true;
  Bounds bounds() const override;
};

// A soft round shadow on the ground under its object: at the object's world x, z and at
// height `groundY` (world) when `useGroundY`, else just below the object.
class BlobShadow : public Component {
 public:
  float radius = 0.5f;
  float strength = 1.0f;  // scaled by RenderSettings::shadowStrength
  bool useGroundY = false;
  float groundY = 0.0f;
  float offsetY = 0.03f;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  ListSlot renderSlot_;  // in the render system's list
};

}  // namespace platform
