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
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s & 0xffffffu) / static_cast<float>(0xffffff);
}
float Pick(const MinMax& m, uint32_t& s) { return m.min + (m.max - m.min) * Next01(s); }
}  // namespace

void ParticleSystem::Awake() {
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
  if (!playing_ || !emitting_) {
    time_ = 0.0f;
    nextBurst_ = 0;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
  emitting_ = true;
}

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
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vector3 dir{0.0f, 1.0f, 0.0f};
  Vector3 offset{0.0f};
  switch (shape) {
    case EmitShape::Point:
      dir = glm::normalize(Vector3{Next01(seed_) - 0.5f, Next01(seed_) - 0.5f, Next01(seed_) - 0.5f} + Vector3{1e-4f});
      break;
    case EmitShape::Sphere: {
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
      float rr = shapeRadius * std::sqrt(Next01(seed_));
      offset = {std::sin(a) * rr, 0.0f, std::cos(a) * rr};
      break;
    }
  }
  const float speed = Pick(startSpeed, seed_);
  if (simulationSpace == SimulationSpace::World) {
    const Transform* t = transform();
    p.position = t->TransformPoint(offset);
    p.velocity = t->TransformDirection(dir) * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  p.lifetime = std::max(0.01f, Pick(startLifetime, seed_));
  p.size = Pick(startSize, seed_);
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
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  // Emit by rate and bursts over this step.
  if (emitting_) {
    const float before = time_;
    time_ += dt;
    emitCarry_ += rateOverTime * dt;
    while (emitCarry_ >= 1.0f) {
      EmitOne();
      emitCarry_ -= 1.0f;
    }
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
