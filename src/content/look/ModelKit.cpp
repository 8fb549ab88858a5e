#include "content/look/ModelKit.h"

#include "content/look/Palette.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace content::look {

namespace {
platform::MeshPtr MeshOf(Shape shape) {
  namespace m = platform::meshes;
  switch (shape) {
    case Shape::Box: return m::UnitBox();
    case Shape::Sphere: return m::UnitSphere();
    case Shape::Cylinder: return m::UnitCylinder();
    case Shape::Cone: return m::UnitCone();
    case Shape::Capsule: {
      static platform::MeshPtr capsule = m::Capsule(0.5f, 1.0f, 12);
      return capsule;
    }
  }
  return m::UnitBox();
}
}  // namespace

Transform* Part(Transform* parent, const std::string& name, Shape shape, const Color& color, const Vector3& position,
                const Vector3& scale, const Vector3& euler) {
  GameObject* go = GameObject::Create(name, parent);
  Transform* t = go->transform();
  t->localPosition(position);
  t->localRotation(platform::math::Euler(euler));
  t->localScale(scale);
  auto* r = go->AddComponent<platform::MeshRenderer>();
  r->mesh = MeshOf(shape);
  r->sharedMaterial = SharedMaterial(color);
  return t;
}

Transform* Pivot(Transform* parent, const std::string& name, const Vector3& position, const Vector3& euler) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(position);
  go->transform()->localRotation(platform::math::Euler(euler));
  return go->transform();
}

platform::Bounds ModelBounds(const GameObject* root) {
  auto renderers = root->GetComponentsInChildren<platform::MeshRenderer>(true);
  platform::Bounds b{root->transform()->position(), root->transform()->position()};
  bool first = true;
  for (auto* r : renderers) {
    platform::Bounds rb = r->bounds();
    if (first) b = rb, first = false;
    else b.Encapsulate(rb);
  }
  return b;
}

}  // namespace content::look
