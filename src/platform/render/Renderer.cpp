/*
 * Ties drawable components to the render system. Enabling one adds it to the system's lists and
 * disabling takes it out. Renderers also report world bounds and keep a material that stays shared
 * until material() first copies it.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/render/LODGroup.h"
#include "platform/render/RenderSystem.h"

namespace platform {

// lodHidden_ and renderSlot_ keep their defaults, so the copy does not take over the source's list
// slot.
Renderer::Renderer(const Renderer& other)
    : Component(other), sharedMaterial(other.sharedMaterial), ownsMaterial_(false), kind_(other.kind_) {
  // A copy of a renderer that owned its material gets its own copy too.
  if (other.ownsMaterial_ && other.sharedMaterial) {
    sharedMaterial = std::make_shared<Material>(*other.sharedMaterial);
    ownsMaterial_ = true;
  }
}

Material* Renderer::material() {
  if (!ownsMaterial_) {
    // Later calls return this same copy; with no shared material, a default one is made.
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial.get();
}

void Renderer::OnEnable() { RenderSystem::Get()->Add(this); }
void Renderer::OnDisable() {
  // Find() never adds a system, so a late disable cannot create one.
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

Bounds MeshRenderer::bounds() const {
  if (!mesh) {
    Vector3 p = transform()->position();
    return {p, p};
  }
  return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::WriteState(Json& out) const {
  if (mesh) out["mesh"] = mesh->name;
  if (sharedMaterial) {
    const Color& c = sharedMaterial->color;
    out["color"] = {c.r, c.g, c.b, c.a};
  }
}

Bounds SpriteRenderer::bounds() const {
  Vector3 p = transform()->position();
  Vector3 s = transform()->lossyScale();
  // Size 2 x 1 at scale 1 gives r = 1, a cube of side 2 whatever the rotation.
  float r = 0.5f * std::max(size.x * s.x, size.y * s.y);
  return {p - Vector3{r}, p + Vector3{r}};
}

void BlobShadow::OnEnable() { RenderSystem::Get()->Add(this); }
void BlobShadow::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

void LODGroup::OnEnable() { RenderSystem::Get()->Add(this); }
void LODGroup::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

}  // namespace platform
