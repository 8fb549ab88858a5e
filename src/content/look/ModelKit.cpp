/*
 * Turns primitive shapes into drawable models by two routes. The direct route gives a shape its
 * own object, with a shared unit mesh sized by the transform. The merging route only records
 * shapes and their matrices at first; later, for one level of detail, it picks a facet count per
 * shape, transforms copies of the vertices and drops the triangles buried in other shapes. Unit
 * meshes are cached for the life of the process and shared, so code here reads them and writes
 * only to copies.
 */
#include "content/look/ModelKit.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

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
    // The static keeps one capsule mesh for all capsule parts, so they can batch.
    case Shape::Capsule: {
      static platform::MeshPtr capsule = m::Capsule(0.5f, 1.0f, 12);
      return capsule;
    }
  }
  return m::UnitBox();
}

// Unit shapes by segment count, one mesh each per process.
platform::MeshPtr UnitShape(Shape shape, int segments, int rings) {
  namespace m = platform::meshes;
  static std::map<std::tuple<int, int, int>, platform::MeshPtr> cache;
  // A miss inserts a null pointer and the reference fills that slot, so the next call with the
  // same three numbers returns here at once. Boxes pass 0, 0, as they have no segments to tell
  // apart.
  auto& mesh = cache[{static_cast<int>(shape), segments, rings}];
  if (mesh) return mesh;
  switch (shape) {
    case Shape::Box: mesh = m::UnitBox(); break;
    case Shape::Sphere: mesh = m::Sphere(0.5f, segments, rings); break;
    case Shape::Cylinder: mesh = m::Cylinder(0.5f, 1.0f, segments); break;
    case Shape::Cone: mesh = m::Cone(0.5f, 1.0f, segments); break;
    case Shape::Capsule: mesh = m::Capsule(0.5f, 1.0f, segments); break;
  }
  return mesh;
}

// Segment counts by level and by the size of the part's round outline, in model units (about one
// animal height). Small parts need few facets to read as round, and a far model is a few dozen
// pixels tall; only torsos keep the 10 x 7 of the shared unit sphere.
platform::MeshPtr DetailMesh(Shape shape, Detail detail, const Vector3& scale) {
  const bool close = detail == Detail::Close;
  // Width across the y axis, which sets how round a cylinder or cone looks whatever its height.
  const float round = std::max(scale.x, scale.z);
  switch (shape) {
    case Shape::Box: return UnitShape(shape, 0, 0);
    case Shape::Sphere: {
      // Spheres also count their height, since a stretched one shows its outline from the side. A
      // scale of (0.2, 0.5, 0.2) gives s = 0.5: 8 x 5 close, 5 x 3 far.
      const float s = std::max(round, scale.y);
      if (close) {
        if (s >= 0.8f) return UnitShape(shape, 10, 7);
        if (s >= 0.3f) return UnitShape(shape, 8, 5);
        if (s >= 0.1f) return UnitShape(shape, 6, 4);
        if (s >= 0.05f) return UnitShape(shape, 5, 3);
        return UnitShape(shape, 4, 2);
      }
      if (s >= 0.8f) return UnitShape(shape, 6, 4);
      if (s >= 0.3f) return UnitShape(shape, 5, 3);
      return UnitShape(shape, 4, 2);
    }
    case Shape::Cylinder:
      // A width of 0.15 gives 7 sides close and 3 far.
      if (close) return UnitShape(shape, round >= 0.25f ? 8 : round >= 0.12f ? 7 : 6, 0);
      return UnitShape(shape, round >= 0.25f ? 4 : 3, 0);
    case Shape::Cone:
      if (close) return UnitShape(shape, round >= 0.2f ? 10 : 7, 0);
      return UnitShape(shape, round >= 0.2f ? 4 : 3, 0);
    case Shape::Capsule: return UnitShape(shape, close ? 10 : 4, 0);
  }
  return UnitShape(Shape::Box, 0, 0);
}

// A part's convex solid as the planes of its faces (normals outward) and its box.
struct Solid {
  // Each holds a unit normal in xyz and the face's distance along it in w, so dot(normal, p) - w
  // is negative on the inner side.
  std::vector<glm::vec4> planes;
  platform::Bounds box;
  // Strictly inside: a corner on the surface of a touching part stays visible.
  bool Inside(const Vector3& p) const {
    // A point must lie more than this below every plane. For a face at x = 0.5, a corner at 0.5
    // gives 0 and counts as outside, while one at 0.49 gives -0.01 and passes that face.
    constexpr float kEps = 1e-4f;
    // Cheap rejection first, as most work in Merge is testing corners against solids.
    if (!box.Contains(p)) return false;
    for (const glm::vec4& q : planes)
      if (glm::dot(Vector3(q), p) - q.w > -kEps) return false;
    return true;
  }
};

// Gives correct planes only for a convex mesh whose own origin lies inside it, since the
// transformed origin decides which way is outward.
Solid SolidOf(const platform::Mesh& mesh, const platform::Matrix4& t) {
  Solid s;
  const Vector3 centre = Vector3(t * platform::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
  s.box = {centre, centre};
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vector3 c[3];
    for (int k = 0; k < 3; ++k) {
      c[k] = Vector3(t * platform::Vector4(mesh.vertices[mesh.indices[i + k]].position, 1.0f));
      s.box.Encapsulate(c[k]);
    }
    Vector3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
    const float len = glm::length(n);
    // Triangles collapsed to a line or point have no normal, and dividing by their length would
    // put NaN in the planes.
    if (len < 1e-12f) continue;
    n /= len;
    // Turns the normal away from the centre whatever the winding, so a mirroring scale still gives
    // outward planes.
    if (glm::dot(n, c[0] - centre) < 0.0f) n = -n;
    s.planes.emplace_back(n, glm::dot(n, c[0]));
  }
  return s;
}

}  // namespace

// The matrix scales first, then turns, then moves, as a transform with the same values would. The
// scale is also kept by itself because DetailMesh chooses facets from it.
void PartList::Add(const std::string& name, Shape shape, const Color& color, const Vector3& position,
                   const Vector3& scale, const Vector3& euler, uint8_t levels) {
  const platform::Matrix4 local = glm::translate(platform::Matrix4(1.0f), position) *
                                  glm::mat4_cast(platform::math::Euler(euler)) *
                                  glm::scale(platform::Matrix4(1.0f), scale);
  parts_.push_back({name, shape, color, local, scale, levels});
}

// Places all parts of the level before emitting triangles, so that a part can be hidden by one
// added later. Each triangle may be tested against every placed part, so the cost grows quickly
// with the number of parts.
platform::MeshPtr PartList::Merge(Detail detail, const std::string& name) const {
  const uint8_t level = detail == Detail::Close ? kClose : kFar;
  struct Placed {
    // Points into parts_, which must not change while this list is in use.
    const Item* item;
    platform::MeshPtr mesh;
    Solid solid;
  };
  std::vector<Placed> placed;
  for (const Item& it : parts_) {
    if (!(it.levels & level)) continue;
    platform::MeshPtr mesh = DetailMesh(it.shape, detail, it.scale);
    placed.push_back({&it, mesh, SolidOf(*mesh, it.local)});
  }
  auto out = std::make_shared<platform::Mesh>();
  out->name = name;
  for (size_t i = 0; i < placed.size(); ++i) {
    const platform::Matrix4& t = placed[i].item->local;
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // normal (1, 1, 0) becomes (0.5, 1, 0) before normalising. A scale of 0 on an axis has no
    // inverse.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(t)));
    const platform::Mesh& mesh = *placed[i].mesh;
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
      platform::Vertex v[3];
      for (int k = 0; k < 3; ++k) {
        v[k] = mesh.vertices[mesh.indices[f + k]];
        v[k].position = Vector3(t * platform::Vector4(v[k].position, 1.0f));
        v[k].normal = glm::normalize(normals * v[k].normal);
        v[k].color = placed[i].item->color;
      }
      bool hidden = false;
      // One solid must hold all three corners; being convex, it then holds the whole triangle. A
      // triangle covered only by two solids together is kept.
      for (size_t j = 0; j < placed.size() && !hidden; ++j)
        hidden = j != i && placed[j].solid.Inside(v[0].position) && placed[j].solid.Inside(v[1].position) &&
                 placed[j].solid.Inside(v[2].position);
      if (hidden) continue;
      // Corners are not shared between triangles, so each keeps its own part's normal and colour
      // and the indices simply count up.
      for (const platform::Vertex& vertex : v) {
        out->indices.push_back(static_cast<uint32_t>(out->vertices.size()));
        out->vertices.push_back(vertex);
      }
    }
  }
  out->RecalculateBounds();
  return out;
}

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

// Leaves the scale at 1, so parts hung below it are not stretched.
Transform* Pivot(Transform* parent, const std::string& name, const Vector3& position, const Vector3& euler) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(position);
  go->transform()->localRotation(platform::math::Euler(euler));
  return go->transform();
}

platform::Bounds ModelBounds(const GameObject* root) {
  auto renderers = root->GetComponentsInChildren<platform::MeshRenderer>(true);
  // With no renderers the result stays a box of zero size at the root's position.
  platform::Bounds b{root->transform()->position(), root->transform()->position()};
  bool first = true;
  for (auto* r : renderers) {
    platform::Bounds rb = r->bounds();
    // The first box replaces that starting point; growing from it would stretch the bounds to the
    // root even when no part reaches there.
    if (first) b = rb, first = false;
    else b.Encapsulate(rb);
  }
  return b;
}

}  // namespace content::look
