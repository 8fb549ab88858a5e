#pragma once
// Small helpers the model builders share: a coloured primitive part under a parent, and the
// bounds of everything a model draws.
#include <string>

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
// World bounds of every mesh below `root`.
platform::Bounds ModelBounds(const GameObject* root);

}  // namespace content::look
