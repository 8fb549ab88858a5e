/*
 * Simulates the particles of one effect and paints the small shared textures they can be drawn
 * with. Enabling a system registers it with the render system and may start it; each simulation
 * step then ages and moves the living particles, removes the expired ones and emits new ones by
 * rate and by bursts. Playing and emitting are separate states, so a stopped effect can fade out
 * before it counts as finished. All random choices come from a seed held by the system itself.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/render/RenderSystem.h"

namespace platform {

namespace {
// A small private generator: particle looks must not draw from the game's shared random source,
// or effects would change the outcome of seeded runs.
float Next01(uint32_t& s) {
  // Xorshift step: a state of 0 would stay 0 for good, so the seed must never be zero.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // Uses the low 24 bits, which a float holds exactly; both 0 and 1 can come out.
  return static_cast<float>(s & 0xffffffu) / static_cast<float>(0xffffff);
}
float Pick(const MinMax& m, uint32_t& s) { return m.min + (m.max - m.min) * Next01(s); }

// Coverage of a shape at a point of the quad (x, y in [-1, 1]) as white with alpha.
float Coverage(ParticleLook look, float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  // A linear ramp from 0 at a to 1 at b, which softens the outlines.
  auto edge = [](float v, float a, float b) { return std::clamp((v - a) / (b - a), 0.0f, 1.0f); };
  switch (look) {
    case ParticleLook::Disc:  // a hard-edged coin face
      return 1.0f - edge(r, 0.86f, 0.96f);
    case ParticleLook::Ring: {  // a bright band with a soft glow either side
      const float d = std::abs(r - 0.78f);
      // The stronger of band and glow wins. At d = 0.09 the band gives 0.5 and the glow 0.27; at
      // 0.15 the band is gone and about 0.14 of glow is left.
      return std::max(1.0f - edge(d, 0.06f, 0.12f), 0.45f * (1.0f - edge(d, 0.0f, 0.22f)));
    }
    case ParticleLook::Star: {  // four thin rays and a round core
      const float ax = std::abs(x), ay = std::abs(y);
      const float rays = std::max(std::exp(-ay * 12.0f) * (1.0f - ax), std::exp(-ax * 12.0f) * (1.0f - ay));
      const float core = 1.0f - edge(r, 0.15f, 0.4f);
      return std::clamp(std::max(rays * 1.4f, core), 0.0f, 1.0f);
    }
    case ParticleLook::Chip:  // a hard-edged square with blunt corners
      // The second factor cuts the corners: (0.55, 0.55) is inside the square, but its sum of 1.1
      // is past 1.05, so it is empty.
      return (1.0f - edge(std::max(std::abs(x), std::abs(y)), 0.62f, 0.7f)) * (1.0f - edge(std::abs(x) + std::abs(y), 0.95f, 1.05f));
    case ParticleLook::SoftDot:
      break;
  }
  return 1.0f - edge(r, 0.45f, 1.0f);
}

// Disc faces get a darker rim and a lighter centre so a flying coin reads as a coin.
float Shade(ParticleLook look, float x, float y) {
  if (look != ParticleLook::Disc) return 1.0f;
  const float r = std::sqrt(x * x + y * y);
  if (r > 0.7f) return 0.62f;
  // Brightness falls along the diagonal: 0.9 at the centre, 0.76 at (0.4, 0.4), and clamped to 1
  // at (-0.4, -0.4).
  return std::clamp(1.0f - 0.35f * (x + y) * 0.5f - 0.1f, 0.6f, 1.0f);
}

std::shared_ptr<Texture> MakeLook(ParticleLook look) {
  constexpr int kSize = 64;
  auto t = std::make_shared<Texture>(kSize, kSize);
  t->name = "particle look";
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      // Samples pixel centres, so the range is -0.984 to 0.984 and the picture is symmetric.
      const float x = (static_cast<float>(px) + 0.5f) / kSize * 2.0f - 1.0f;
      const float y = (static_cast<float>(py) + 0.5f) / kSize * 2.0f - 1.0f;
      const float v = Shade(look, x, y);
      t->SetPixel(px, py, Color{v, v, v, Coverage(look, x, y)});
    }
  return t;
}
}  // namespace

const Texture* ParticleSystem::LookTexture(ParticleLook look) {
  // All four textures are painted on the first call, whatever look it asks for, and then live as
  // long as the process.
  static const std::shared_ptr<Texture> disc = MakeLook(ParticleLook::Disc);
  static const std::shared_ptr<Texture> ring = MakeLook(ParticleLook::Ring);
  static const std::shared_ptr<Texture> star = MakeLook(ParticleLook::Star);
  static const std::shared_ptr<Texture> chip = MakeLook(ParticleLook::Chip);
  switch (look) {
    case ParticleLook::Disc: return disc.get();
    case ParticleLook::Ring: return ring.get();
    case ParticleLook::Star: return star.get();
    case ParticleLook::Chip: return chip.get();
    case ParticleLook::SoftDot: break;
  }
  return nullptr;
}

const Texture* ParticleSystem::drawTexture() const { return texture ? texture.get() : LookTexture(look); }

void ParticleSystem::Awake() {
  // Every system starts from the same seed value; mixing in the instance id keeps two copies of an
  // effect from emitting identical particles.
  seed_ ^= static_cast<uint32_t>(GetInstanceID() * 2654435761u);
  if (seed_ == 0) seed_ = 1;
}

void ParticleSystem::OnEnable() {
  RenderSystem::Get()->Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Play() {
  // Restarts the clock only when stopped or fading out; calling Play on an emitting system changes
  // nothing.
  if (!playing_ || !emitting_) {
    time_ = 0.0f;
    nextBurst_ = 0;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
  emitting_ = true;
}

// Without `clear`, playing_ stays true until Simulate finds the last particle gone.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    particles_.clear();
    playing_ = false;
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit new particles are dropped; living ones are not replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vector3 dir{0.0f, 1.0f, 0.0f};
  Vector3 offset{0.0f};
  switch (shape) {
    case EmitShape::Point:
      // The small shift keeps three middle draws from normalising a zero vector.
      dir = glm::normalize(Vector3{Next01(seed_) - 0.5f, Next01(seed_) - 0.5f, Next01(seed_) - 0.5f} + Vector3{1e-4f});
      break;
    case EmitShape::Sphere: {
      // A uniform height u with a uniform angle spreads directions evenly over the sphere; two
      // uniform angles would crowd the poles.
      float u = Next01(seed_) * 2.0f - 1.0f, a = Next01(seed_) * 6.2831853f;
      float r = std::sqrt(std::max(0.0f, 1.0f - u * u));
      dir = {r * std::cos(a), u, r * std::sin(a)};
      offset = dir * shapeRadius * Next01(seed_);
      break;
    }
    case EmitShape::Circle: {
      float a = Next01(seed_) * 6.2831853f;
      dir = {std::sin(a), 0.0f, std::cos(a)};
      offset = dir * shapeRadius;
      break;
    }
    case EmitShape::Cone: {
      float a = Next01(seed_) * 6.2831853f;
      float spread = std::tan(coneAngle * 3.14159265f / 180.0f) * Next01(seed_);
      dir = glm::normalize(Vector3{std::sin(a) * spread, 1.0f, std::cos(a) * spread});
      // The square root spreads starts evenly over the disc's area. Without it half of them would
      // fall within half the radius, a quarter of the area.
      float rr = shapeRadius * std::sqrt(Next01(seed_));
      offset = {std::sin(a) * rr, 0.0f, std::cos(a) * rr};
      break;
    }
  }
  float scale = 1.0f;
  if (scaleWithTransform) {
    const Vector3 s = transform()->lossyScale();
    scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  }
  const float speed = Pick(startSpeed, seed_);
  if (simulationSpace == SimulationSpace::World) {
    const Transform* t = transform();
    p.position = t->TransformPoint(offset);
    p.velocity = t->TransformDirection(dir) * speed * scale;
  } else {
    p.position = offset;
    p.velocity = dir * speed;  // drawn through the object's matrix, scale included
  }
  // The lower limit keeps the render system's age / lifetime division away from zero.
  p.lifetime = std::max(0.01f, Pick(startLifetime, seed_));
  // Scaled in both spaces, because drawing runs only the position through the object's matrix, not
  // the size.
  p.size = Pick(startSize, seed_) * scale;
  p.rotation = Pick(startRotation, seed_);
  p.color = glm::mix(startColor, startColor2, Next01(seed_));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the living particles.
  const Vector3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    // Clamped so that a long step stops a particle instead of reversing it: drag 4 over 0.5 s
    // would give a factor of -1.
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
  }
  // Expired particles go before emission, which frees room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Comes after the movement so that particles from a direct Emit call live and die even when the
  // system is not playing.
  if (!playing_) return;
  // Emit by rate and bursts over this step.
  if (emitting_) {
    const float before = time_;
    time_ += dt;
    // Keeps the fraction between steps: rate 10 at 60 steps a second adds 0.167 each time, about
    // one particle every sixth step.
    emitCarry_ += rateOverTime * dt;
    while (emitCarry_ >= 1.0f) {
      EmitOne();
      emitCarry_ -= 1.0f;
    }
    // Stops at the first burst still ahead, so `bursts` must be sorted by time.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
      if (bursts[nextBurst_].time >= before || before == 0.0f) Emit(bursts[nextBurst_].count);
      ++nextBurst_;
    }
    if (time_ >= duration) {
      if (loop) {
        time_ = std::fmod(time_, std::max(duration, 1e-3f));
        nextBurst_ = 0;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_) ++nextBurst_;
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::WriteState(Json& out) const {
  out["isPlaying"] = playing_;
  out["particleCount"] = particleCount();
}

}  // namespace platform
