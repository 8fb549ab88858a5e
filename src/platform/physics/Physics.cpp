/*
 * Keeps gravity and one 32-bit mask per layer in a single process-wide object. Each setter call
 * that is accepted raises the version, even if the value stays the same. A physics world compares
 * that version with its own before a step and, on a difference, re-reads gravity and marks its
 * colliders and bodies for rebuild.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <string>

#include "platform/core/Log.h"

namespace platform {

namespace {
struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::array<unsigned int, Physics::kLayerCount> masks;
  unsigned int version = 1;
  Settings() { masks.fill(~0u); }
};

Settings& S() {
  static Settings settings;
  return settings;
}

bool ValidLayer(int layer) {
  if (layer >= 0 && layer < Physics::kLayerCount) return true;
  Log::Warning("physics layer " + std::to_string(layer) + " is out of range 0..31");
  return false;
}
}  // namespace

Vector3 Physics::gravity() { return S().gravity; }

void Physics::gravity(const Vector3& g) {
  S().gravity = g;
  ++S().version;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  auto& m = S().masks;
  // Both rows change, keeping the matrix symmetric. Ignoring 8 and 3 clears bit 3 in row 8 and bit
  // 8 in row 3.
  const unsigned int bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    m[layerA] &= ~bitB;
    m[layerB] &= ~bitA;
  } else {
    m[layerA] |= bitB;
    m[layerB] |= bitA;
  }
  ++S().version;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (S().masks[layerA] & (1u << layerB)) == 0;
}

unsigned int Physics::CollisionMask(int layer) {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return S().masks[layer];
}

void Physics::ResetLayerCollisions() {
  S().masks.fill(~0u);
  ++S().version;
}

unsigned int Physics::settingsVersion() { return S().version; }

}  // namespace platform
