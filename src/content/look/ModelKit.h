#pragma once
// Small helpers the model builders share: a coloured primitive part under a parent, a list of
// parts merged into one mesh per level of detail, and the bounds of everything a model draws.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace content::look {

using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

enum class Shape { Box, Sphere, Cylinder, Cone, Capsule };

// A child with a mesh renderer of a shared unit shape (so parts batch), placed at `position`,
// sized by `scale` (the unit shapes are 1 across), turned by `euler` degrees.
Transform* Part(Transform* parent, const std::string& name, Shape shape, const Color& color, const Vector3& position,
                const Vector3& scale, const Vector3& euler = Vector3{0.0f});
// An empty child (a pivot for a group of parts).
Transform* Pivot(Transform* parent, const std::string& name, const Vector3& position, const Vector3& euler = Vector3{0.0f});
// Level of detail of a merged model. Each level picks the segment counts of its spheres, cylinders
// and cones from the size of the part, so small parts take few triangles.
enum class Detail { Close, Far };

// Parts that never move against each other (everything a model's animated pivot carries), kept
// as a list and merged into one vertex-coloured mesh per level of detail: one object and one
// renderer instead of one per part. Triangles inside another part (all three corners strictly
// inside its convex solid) are left out, since no view of the opaque model can reach them.
class PartList {
 public:
  enum Levels : uint8_t { kClose = 1, kFar = 2, kBoth = kClose | kFar };
  // Sized and turned as `Part` takes them; `levels` says which merged meshes carry the part.
  void Add(const std::string& name, Shape shape, const Color& color, const Vector3& position, const Vector3& scale,
           const Vector3& euler, uint8_t levels);
  // The parts of `detail` in one mesh (colours in its vertices, for a white material).
  platform::MeshPtr Merge(Detail detail, const std::string& name) const;
  size_t size() const { return parts_.size(); }

 private:
  struct Item {
    std::string name;
    Shape shape;
    Color color;
    platform::Matrix4 local;
    Vector3 scale;
    uint8_t levels;
  };
  std::vector<Item> parts_;
};

// World bounds of every mesh below `root`.
platform::Bounds ModelBounds(const GameObject* root);

}  // namespace content::look
