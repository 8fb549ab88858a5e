#pragma once
// Process-wide physics settings: gravity and the layer collision matrix.
//
// Layers are the game objects' `layer` values (0..31). Two colliders interact (touch, push or
// report trigger contacts) only when the matrix lets their layers meet. The settings outlive
// scene loads and runtimes; set them once at start-up.
#include "platform/core/Types.h"

namespace platform {

class Physics {
 public:
  static constexpr int kLayerCount = 32;
  // Layer the animal models sit on.
  static constexpr int kAnimalLayer = 8;

  static Vector3 gravity();
  static void gravity(const Vector3& g);  // default (0, -9.81, 0)

  // Out-of-range layers are logged and ignored.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Bit i set: objects on `layer` meet objects on layer i.
  static unsigned int CollisionMask(int layer);
  // Every layer meets every other again.
  static void ResetLayerCollisions();

  // Bumped on every change, so worlds know when to refilter their pairs.
  static unsigned int settingsVersion();
};

}  // namespace platform
