#include "platform/core/Random.h"

#include <cmath>

namespace platform {

namespace {

struct State {
  uint32_t seed = 0;
  uint32_t s[4] = {0, 0, 0, 0};
};

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Seed(State& st, uint32_t seed) {
  st.seed = seed;
  uint64_t x = seed;
  const uint64_t lo = SplitMix64(x);
  const uint64_t hi = SplitMix64(x);
  st.s[0] = static_cast<uint32_t>(lo);
  st.s[1] = static_cast<uint32_t>(lo >> 32);
  st.s[2] = static_cast<uint32_t>(hi);
  st.s[3] = static_cast<uint32_t>(hi >> 32);
  // xoshiro must not start from all zeros; splitmix64 makes that practically impossible,
  // but the guard costs nothing.
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

State& Global() {
  static State st = [] {
    State s;
    Seed(s, Random::kDefaultSeed);
    return s;
  }();
  return st;
}

inline uint32_t Rotl(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

// A signed coordinate in [-1, 1] with 2^24 + 1 evenly spaced values, so both ends occur.
float SignedUnit() { return Random::value() * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(uint32_t seed) { Seed(Global(), seed); }

uint32_t Random::seed() { return Global().seed; }

uint32_t Random::NextUInt() {
  uint32_t* s = Global().s;
  const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Reject the low values that would make some results one draw more likely than others.
  const uint32_t threshold = (0u - span) % span;
  uint32_t r = NextUInt();
  while (r < threshold) r = NextUInt();
  return static_cast<int>(static_cast<int64_t>(a) + r % span);
}

float Random::value() {
  // 24 bits fit a float exactly; dividing (exactly rounded) by 2^24 - 1 makes 0 and 1 both
  // reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  const float t = value();
  const float r = a + (b - a) * t;
  // Rounding may step one unit past an end; keep the draw inside.
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

Vector2 Random::insideUnitCircle() {
  // Rejection from the square keeps the points uniform and needs no trigonometry, whose last
  // bits differ between math libraries.
  for (;;) {
    const Vector2 p{SignedUnit(), SignedUnit()};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    const Vector3 p{SignedUnit(), SignedUnit(), SignedUnit()};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 p = insideUnitSphere();
    const float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
    // Points very near the centre have no reliable direction.
    if (len2 > 1e-6f) return p / std::sqrt(len2);
  }
}

}  // namespace platform
