/*
 * Builds triangle meshes in memory and keeps their bounding boxes. The solid and flat shapes made
 * of facets push corners through one triangle helper that gives each triangle its own three
 * vertices, while the grid and the sprite quad write vertices and indices directly. Each builder
 * ends by naming the mesh and computing its bounds, since those do not follow edits to the vertex
 * list by themselves. Mesh ids come from one shared atomic counter, and the builder class merges
 * transformed copies of meshes into one.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
constexpr float kTau = 6.28318530718f;

// Appends a flat-shaded triangle; for convex shapes centred on the origin the normal is turned
// to face away from the centre, so builders need not care about winding.
void Tri(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, bool convex = true,
         Vector2 ua = {0.0f, 0.0f}, Vector2 ub = {1.0f, 0.0f}, Vector2 uc = {0.5f, 1.0f}) {
  Vector3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // A triangle with no area has no normal, and dividing by its length would give NaN. Dropping it
  // here lets callers pass collapsed corners, as Ring does with an inner radius of 0.
  if (len < 1e-9f) return;
  n /= len;
  // The vector from the origin to the centroid stands for "outward". Only the normal is flipped;
  // the indices keep the order a, b, c.
  if (convex && glm::dot(n, (a + b + c) / 3.0f) < 0.0f) n = -n;
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, ua, Color{1.0f}});
  m.vertices.push_back({b, n, ub, Color{1.0f}});
  m.vertices.push_back({c, n, uc, Color{1.0f}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Splits along the a-c diagonal, so the corners must follow the outline in order. The two halves
// share no vertices: a face adds six.
void QuadFace(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, bool convex = true) {
  Tri(m, a, b, c, convex, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f});
  Tri(m, a, c, d, convex, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f});
}

MeshPtr Finish(MeshPtr m, const char* name) {
  m->name = name;
  m->RecalculateBounds();
  return m;
}

// Angle 0 lies on +Z and a quarter turn on +X, so growing angles turn from Z to X, which makes a
// flat fan's cross product point up.
Vector3 OnCircle(float radius, float angle, float y) {
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}
}  // namespace

void Bounds::Encapsulate(const Vector3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}
void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min);
  Encapsulate(b.max);
}
bool Bounds::Contains(const Vector3& p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}
// Sums the absolute share of each axis instead of transforming eight corners. A unit box turned 45
// degrees about Y gets an x half-size of 0.707 * 0.5 + 0.707 * 0.5 = 0.707. glm indexes column
// first, so m[j][i] is row i of column j.
Bounds Bounds::Transformed(const Matrix4& m) const {
  Vector3 c = Vector3(m * Vector4(center(), 1.0f));
  Vector3 e = extents();
  Vector3 r{0.0f};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
  return {c - r, c + r};
}

Mesh::Mesh() : id_(g_nextMeshId++) {}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex: growing the default box would always include the origin, and a mesh
  // spanning x 5 to 6 would report 0 to 6.
  bounds_ = {vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) bounds_.Encapsulate(v.position);
}

namespace meshes {

MeshPtr Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  Vector3 c[8];
  // Each bit of i picks the sign on one axis: i = 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i) c[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
  // Corners 3 and 2 are swapped to walk round the face; 0, 1, 2, 3 would cross over.
  QuadFace(*m, c[0], c[1], c[3], c[2]);  // -z
  QuadFace(*m, c[4], c[5], c[7], c[6]);  // +z
  QuadFace(*m, c[0], c[2], c[6], c[4]);  // -x
  QuadFace(*m, c[1], c[3], c[7], c[5]);  // +x
  QuadFace(*m, c[0], c[1], c[5], c[4]);  // -y
  QuadFace(*m, c[2], c[3], c[7], c[6]);  // +y
  return Finish(m, "Box");
}

MeshPtr Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  // Ring 0 is the top pole and ring `rings` the bottom one. Segment `segments` comes back to the
  // angle of segment 0, which closes the surface.
  auto point = [&](int ring, int seg) {
    float phi = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
    float theta = kTau * static_cast<float>(seg) / static_cast<float>(segments);
    return Vector3{radius * std::sin(phi) * std::sin(theta), radius * std::cos(phi),
                   radius * std::sin(phi) * std::cos(theta)};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // At a pole two corners of the quad meet, so one triangle is enough. The default 12 by 8
      // sphere has 2 * 12 + 6 * 12 * 2 = 168 triangles.
      if (r == 0) Tri(*m, a, c, d);
      else if (r == rings - 1) Tri(*m, a, b, c);
      else QuadFace(*m, a, b, c, d);
    }
  return Finish(m, "Sphere");
}

MeshPtr Frustum(float bottomRadius, float topRadius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  float y0 = -height * 0.5f, y1 = height * 0.5f;
  Vector3 bottomCenter{0.0f, y0, 0.0f}, topCenter{0.0f, y1, 0.0f};
  for (int s = 0; s < segments; ++s) {
    float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
    float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
    Vector3 b0 = OnCircle(bottomRadius, a0, y0), b1 = OnCircle(bottomRadius, a1, y0);
    Vector3 t0 = OnCircle(topRadius, a0, y1), t1 = OnCircle(topRadius, a1, y1);
    // A top radius near zero means an apex: one wall triangle and no cap. Ten segments give 40
    // triangles for a cylinder and 20 for a cone.
    if (topRadius > 1e-6f) {
      QuadFace(*m, b0, b1, t1, t0);
      Tri(*m, topCenter, t0, t1);
    } else {
      Tri(*m, b0, b1, topCenter);
    }
    if (bottomRadius > 1e-6f) Tri(*m, bottomCenter, b1, b0);
  }
  return Finish(m, "Frustum");
}

MeshPtr Cylinder(float radius, float height, int segments) {
  auto m = Frustum(radius, radius, height, segments);
  m->name = "Cylinder";
  return m;
}

MeshPtr Cone(float radius, float height, int segments) {
  auto m = Frustum(radius, 0.0f, height, segments);
  m->name = "Cone";
  return m;
}

MeshPtr Capsule(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const int half = std::max(2, segments / 4);
  // `height` includes both caps: height 2 and radius 0.5 give body 0.5 and a top pole at y = 1. A
  // height below twice the radius leaves a plain sphere.
  float body = std::max(0.0f, height * 0.5f - radius);
  auto m = std::make_shared<Mesh>();
  // Rings from the top pole to the bottom pole; the two hemispheres are pushed apart by `body`.
  std::vector<std::pair<float, float>> rings;  // (ring radius, y)
  for (int i = 0; i <= half; ++i) {
    float phi = 1.5707963f * static_cast<float>(i) / static_cast<float>(half);
    rings.emplace_back(radius * std::sin(phi), body + radius * std::cos(phi));
  }
  // The equator is added a second time, at -body; the strip between the two equators is the
  // straight wall.
  for (int i = half; i >= 0; --i) {
    float phi = 1.5707963f * static_cast<float>(i) / static_cast<float>(half);
    rings.emplace_back(radius * std::sin(phi), -body - radius * std::cos(phi));
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
      float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
      Vector3 a = OnCircle(rings[r].first, a0, rings[r].second), b = OnCircle(rings[r].first, a1, rings[r].second);
      Vector3 c = OnCircle(rings[r + 1].first, a1, rings[r + 1].second);
      Vector3 d = OnCircle(rings[r + 1].first, a0, rings[r + 1].second);
      if (rings[r].first < 1e-6f) Tri(*m, a, c, d);
      else if (rings[r + 1].first < 1e-6f) Tri(*m, a, b, c);
      else QuadFace(*m, a, b, c, d);
    }
  return Finish(m, "Capsule");
}

MeshPtr Disc(float radius, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  for (int s = 0; s < segments; ++s) {
    float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
    float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
    // The triangles lie in a plane through the origin, where the outward test gives 0 and decides
    // nothing, so it is turned off.
    Tri(*m, Vector3{0.0f}, OnCircle(radius, a0, 0.0f), OnCircle(radius, a1, 0.0f), false);
  }
  for (Vertex& v : m->vertices) {
    v.normal = kVectorUp;
    // Maps the disc onto the whole texture: x = -radius gives u = 0 and z = +radius gives v = 0.
    // With radius 0 there are no vertices, so nothing divides by it.
    v.uv = {v.position.x / (2.0f * radius) + 0.5f, 0.5f - v.position.z / (2.0f * radius)};
  }
  return Finish(m, "Disc");
}

MeshPtr Ring(float innerRadius, float outerRadius, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  for (int s = 0; s < segments; ++s) {
    float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
    float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
    QuadFace(*m, OnCircle(innerRadius, a0, 0.0f), OnCircle(outerRadius, a0, 0.0f),
             OnCircle(outerRadius, a1, 0.0f), OnCircle(innerRadius, a1, 0.0f), false);
  }
  for (Vertex& v : m->vertices) v.normal = kVectorUp;
  return Finish(m, "Ring");
}

MeshPtr Plane(float width, float depth, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  auto m = std::make_shared<Mesh>();
  const int n = subdivisions + 1;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      float fx = static_cast<float>(x) / static_cast<float>(subdivisions) - 0.5f;
      float fz = static_cast<float>(z) / static_cast<float>(subdivisions) - 0.5f;
      m->vertices.push_back({Vector3{fx * width, 0.0f, fz * depth}, kVectorUp, Vector2{fx + 0.5f, 0.5f - fz}, Color{1.0f}});
    }
  for (int z = 0; z < subdivisions; ++z)
    for (int x = 0; x < subdivisions; ++x) {
      uint32_t i = static_cast<uint32_t>(z * n + x);
      uint32_t w = static_cast<uint32_t>(n);
      // Neighbouring cells share vertices, which works because every normal is up. With 2
      // subdivisions there are 9 vertices, and the cell at x = 0, z = 1 starts at index 3 with 6
      // in the next row.
      m->indices.insert(m->indices.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
    }
  return Finish(m, "Plane");
}

MeshPtr Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  float w = width * 0.5f, h = height * 0.5f;
  Vector3 n{0.0f, 0.0f, -1.0f};
  m->vertices = {{{-w, -h, 0.0f}, n, {0.0f, 1.0f}, Color{1.0f}}, {{w, -h, 0.0f}, n, {1.0f, 1.0f}, Color{1.0f}},
                 {{w, h, 0.0f}, n, {1.0f, 0.0f}, Color{1.0f}}, {{-w, h, 0.0f}, n, {0.0f, 0.0f}, Color{1.0f}}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return Finish(m, "Quad");
}

// Built on the first call and then handed out as the same pointer. Editing the returned mesh
// changes it for every user.
MeshPtr UnitBox() {
  static MeshPtr m = Box(Vector3{1.0f});
  return m;
}
MeshPtr UnitSphere() {
  static MeshPtr m = Sphere(0.5f, 10, 7);
  return m;
}
MeshPtr UnitCylinder() {
  static MeshPtr m = Cylinder(0.5f, 1.0f, 10);
  return m;
}
MeshPtr UnitCone() {
  static MeshPtr m = Cone(0.5f, 1.0f, 10);
  return m;
}
MeshPtr UnitQuad() {
  static MeshPtr m = Quad(1.0f, 1.0f);
  return m;
}

}  // namespace meshes

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4& transform, const Color& color) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns (1,
  // 1, 0) towards (0.5, 1, 0). The transform must be invertible, so no axis may have scale 0.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (const Vertex& v : part.vertices) {
    Vertex out = v;
    out.position = Vector3(transform * Vector4(v.position, 1.0f));
    out.normal = glm::normalize(normalMatrix * v.normal);
    out.color = v.color * color;
    vertices_.push_back(out);
  }
  // Part indices count from 0, so they move past the vertices already there: after a box of 36
  // vertices, index 0 becomes 36.
  for (uint32_t i : part.indices) indices_.push_back(base + i);
  return *this;
}

MeshPtr MeshBuilder::Build(const std::string& name) const {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  // Copies the lists, so the builder can take more parts and build again without touching this
  // mesh.
  m->vertices = vertices_;
  m->indices = indices_;
  m->RecalculateBounds();
  return m;
}

}  // namespace platform
