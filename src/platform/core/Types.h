#pragma once
// Vocabulary types over GLM. World convention: Y up, Z forward, X right; a heading of `a`
// degrees about the vertical axis looks along (sin a, 0, cos a).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm order: (w, x, y, z)
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

inline constexpr Vector3 kVectorForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kVectorRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorUp{0.0f, 1.0f, 0.0f};
inline const Quaternion kQuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace platform
