#pragma once
// Particles: quads emitted by rate and bursts, simulated once per frame after the updates (in
// game time), drawn in one batch per texture, blend and alignment: the systems of every effect
// alive share a handful of draw calls.
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/render/Texture.h"

namespace platform {

struct MinMax {
  float min = 1.0f, max = 1.0f;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float a, float b) : min(a), max(b) {}
};

enum class SimulationSpace { Local, World };
enum class EmitShape { Point, Sphere, Circle, Cone };  // circle: in XZ; cone: around +Y

// The drawn shape of a particle when it has no texture of its own. The shapes' textures are shared
// by every system, so systems of one shape batch together.
enum class ParticleLook { SoftDot, Disc, Ring, Star, Chip };
// Facing the camera, or lying flat on the world's XZ plane (a ring on the ground).
enum class ParticleAlignment { Billboard, Ground };

struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float age = 0.0f, lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;
  Color color{1.0f};
};

class ParticleSystem : public Component {
 public:
  // ---- main ----
  float duration = 1.0f;
  bool loop = true;
  bool playOnAwake = true;
  MinMax startLifetime{1.0f};
  MinMax startSpeed{2.0f};
  MinMax startSize{0.3f};
  MinMax startRotation{0.0f};  // degrees
  Color startColor{1.0f};
  Color startColor2{1.0f};     // each particle picks between the two
  float gravityModifier = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 500;
  // ---- emission ----
  float rateOverTime = 10.0f;  // per second
  std::vector<ParticleBurst> bursts;
  EmitShape shape = EmitShape::Sphere;
  float shapeRadius = 0.2f;
  float coneAngle = 25.0f;  // degrees
  // ---- over lifetime ----
  bool useColorOverLifetime = false;
  Color colorOverLifetimeStart{1.0f}, colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};  // multipliers
  AnimationCurve sizeOverLifetime;   // multiplier by normalised age; empty: constant 1
  AnimationCurve alphaOverLifetime;  // multiplier of alpha by normalised age; empty: constant 1
  float drag = 0.0f;
  // ---- look ----
  TexturePtr texture;  // nullptr: the shape of `look`
  ParticleLook look = ParticleLook::SoftDot;
  ParticleAlignment alignment = ParticleAlignment::Billboard;
  bool additive = false;
  // Quads are drawn this many units nearer the camera than their particles, so a burst inside a
  // body (a hit on an animal) shows in front of it; on screen they stay where they were.
  float towardCamera = 0.0f;
  // Start sizes and speeds follow the object's scale (its largest axis), so a copy scaled up
  // is the same effect, bigger.
  bool scaleWithTransform = false;

  // The texture drawn: `texture`, else the shared one of `look` (nullptr for the soft dot,
  // which the backends draw without a texture).
  const Texture* drawTexture() const;
  // The shared texture of a shape (nullptr for the soft dot).
  static const Texture* LookTexture(ParticleLook look);

  void Play();
  // Stops emitting; with `clear` removes the living particles too.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Still playing, or particles left.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  // Advances the simulation by `dt` seconds (the render system calls it every frame).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  void EmitOne();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  uint32_t seed_ = 0x9e3779b9u;
  friend class RenderSystem;
  ListSlot renderSlot_;  // in the render system's list
};

}  // namespace platform
