#pragma once
// Surface material of a collider. Where two surfaces touch, friction and bounciness are the
// averages of the two.

namespace platform {

struct PhysicMaterial {
  float dynamicFriction = 0.6f;  // [0, 1+]
  float staticFriction = 0.6f;   // [0, 1+]; Bullet uses one coefficient: the larger of the two
  float bounciness = 0.0f;       // [0, 1]

  bool operator==(const PhysicMaterial&) const = default;
};

}  // namespace platform
