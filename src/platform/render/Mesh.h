#pragma once
// Meshes: CPU-side triangle lists with flat normals and vertex colours, and the procedural
// builders the content models are made of. A mesh is shared (std::shared_ptr) by every
// renderer that draws it; backends upload it once per `version`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace platform {

// Axis-aligned box.
struct Bounds {
  Vector3 min{0.0f};
  Vector3 max{0.0f};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const Vector3& p);
  void Encapsulate(const Bounds& b);
  bool Contains(const Vector3& p) const;
  // The box around this one after `m` (a world box of a local one).
  Bounds Transformed(const Matrix4& m) const;
  static Bounds FromCenterSize(const Vector3& c, const Vector3& s) { return {c - s * 0.5f, c + s * 0.5f}; }
};

struct Vertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector2 uv{0.0f};
  Color color{1.0f};  // multiplied with the material colour
};

class Mesh {
 public:
  Mesh();
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Call after changing vertices or indices so backends upload again.
  void MarkChanged() { ++version_; RecalculateBounds(); }
  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

 private:
  uint64_t id_;
  uint32_t version_ = 1;
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Procedural meshes. Normals are flat per face (a faceted low-poly look); every builder centres
// the shape on the origin unless it says otherwise. `segments` >= 3.
namespace meshes {
MeshPtr Box(const Vector3& size = Vector3{1.0f});
MeshPtr Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
// Axis along Y, from y = -height/2 to +height/2.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
// Radius at the bottom (y = -height/2) and top (y = +height/2); a frustum or a cone.
MeshPtr Frustum(float bottomRadius, float topRadius, float height, int segments = 12);
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
// Flat disc in the XZ plane facing up.
MeshPtr Disc(float radius = 0.5f, int segments = 24);
MeshPtr Ring(float innerRadius, float outerRadius, int segments = 24);
// XZ plane facing up, split into `subdivisions` x `subdivisions` cells.
MeshPtr Plane(float width = 1.0f, float depth = 1.0f, int subdivisions = 1);
// Quad in the XY plane facing -Z (towards a camera looking along +Z), for sprites.
MeshPtr Quad(float width = 1.0f, float height = 1.0f);

// Shared unit shapes (one mesh per process), so that many renderers batch together.
MeshPtr UnitBox();
MeshPtr UnitSphere();
MeshPtr UnitCylinder();
MeshPtr UnitCone();
MeshPtr UnitQuad();
}  // namespace meshes

// Builds one mesh out of several transformed parts, for static props (a tree, a rock pile).
class MeshBuilder {
 public:
  // Appends `part` transformed by `transform`, tinted with `color`.
  MeshBuilder& Add(const Mesh& part, const Matrix4& transform, const Color& color = Color{1.0f});
  MeshPtr Build(const std::string& name) const;

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace platform
