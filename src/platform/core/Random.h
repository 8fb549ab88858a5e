#pragma once
// The game's one shared random source.
//
// Generator: xoshiro128** (32-bit output, period 2^128 - 1), its state filled from the 32-bit
// seed by splitmix64. Every mapping to a range below is our own integer/float arithmetic, so a
// seed gives the same draws on every platform and compiler. Not for cryptographic use.
//
// Until `InitState` is called the source runs from `kDefaultSeed`, so an unseeded run is
// reproducible too; the app seeds it from --seed or the clock.
#include <cstdint>

#include "platform/core/Types.h"

namespace platform {

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 0x1D5EED01u;

  // Restarts the sequence from `seed`.
  static void InitState(uint32_t seed);
  // The seed of the current sequence.
  static uint32_t seed();

  // Uniform whole number in [a, b): b itself is never drawn. Returns a when b <= a.
  static int Range(int a, int b);
  // Uniform real number between a and b; both ends can be drawn. a > b is allowed.
  static float Range(float a, float b);
  // Uniform value in [0, 1], both ends included.
  static float value();
  // Uniform point inside the disc of radius 1 (boundary included).
  static Vector2 insideUnitCircle();
  // Uniform point inside the ball of radius 1 (boundary included).
  static Vector3 insideUnitSphere();
  // Uniform direction: a point on the sphere of radius 1.
  static Vector3 onUnitSphere();

  // Next raw 32-bit output of the generator.
  static uint32_t NextUInt();
};

}  // namespace platform
