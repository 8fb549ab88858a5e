#include "content/fx/Effects.h"

#include "content/look/Palette.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace content {

using platform::AnimationCurve;
using platform::Color;
using platform::EmitShape;
using platform::GameObject;
using platform::ParticleAlignment;
using platform::ParticleLook;
using platform::ParticleSystem;
namespace p = look::palette;

namespace {

constexpr const char* kSpawnGood = "FX_spawnGood";
constexpr const char* kSpawnEvil = "FX_spawnEvil";
constexpr const char* kSpawnGold = "FX_spawnGold";
constexpr const char* kAllyDead = "FX_allyDead";
constexpr const char* kEnemyDead = "FX_enemyDead";
constexpr const char* kAttackHit = "FX_attackHit";
constexpr const char* kEnemyAttackHit = "FX_enemyAttackHit";
constexpr const char* kBananaHit = "FX_bananaHit";
constexpr const char* kSeedHit = "FX_seedHit";
constexpr const char* kSkillCharge = "FX_skillCharge";
constexpr const char* kSkillShockwave = "FX_skillShockwave";

// Effects are placed inside or just over an animal: drawn this much nearer the camera, its body
// does not hide them.
constexpr float kTowardCamera = 2.0f;

// Full until `hold` of the particle's life, then gone by its end.
AnimationCurve HoldThenFade(float hold) { return AnimationCurve::Linear(hold, 1.0f, 1.0f, 0.0f); }
// The skill effects are placed just over an animal's feet; their ground parts lie over the grass
// top, which stands this high over the feet.
constexpr float kOverGrass = 0.3f;

// Fast out, settling at full size: puffs billow, waves run out and slow down.
AnimationCurve Billow(float from) { return AnimationCurve{{0.0f, from, 0.0f, 3.0f * (1.0f - from)}, {1.0f, 1.0f, 0.0f, 0.0f}}; }

// One burst at the start (or a few), nothing after: the effect is over once its longest particle
// is. Sizes and speeds follow the copy's scale, so the scale rule makes the same effect bigger.
ParticleSystem* Burst(GameObject* go, int count, const Color& a, const Color& b, ParticleLook look) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0.0f;
  ps->bursts = {{0.0f, count}};
  ps->maxParticles = count;
  ps->startColor = a;
  ps->startColor2 = b;
  ps->look = look;
  ps->scaleWithTransform = true;
  ps->alphaOverLifetime = HoldThenFade(0.5f);
  ps->towardCamera = kTowardCamera;
  return ps;
}

GameObject* Effect(const char* name) { return platform::Templates::Create(name); }
ParticleSystem* Part(GameObject* effect, const char* name, int count, const Color& a, const Color& b,
                     ParticleLook look) {
  return Burst(GameObject::Create(name, effect->transform()), count, a, b, look);
}

// Soft round smoke that billows out and up and fades: the body of every puff.
ParticleSystem* Smoke(GameObject* effect, int count, const Color& a, const Color& b, float size) {
  auto* ps = Part(effect, "Smoke", count, a, b, ParticleLook::SoftDot);
  ps->startLifetime = {0.7f, 1.0f};
  ps->startSpeed = {2.5f, 4.5f};
  ps->startSize = {size * 0.7f, size};
  ps->startRotation = {0.0f, 360.0f};
  ps->shapeRadius = 0.7f;
  ps->drag = 3.5f;
  ps->gravityModifier = -0.12f;
  ps->sizeOverLifetime = Billow(0.45f);
  ps->alphaOverLifetime = HoldThenFade(0.45f);
  return ps;
}

// Bright four-ray sparkles flying out and shrinking away.
ParticleSystem* Sparkles(GameObject* effect, int count, const Color& a, const Color& b, float size, float speed) {
  auto* ps = Part(effect, "Sparkles", count, a, b, ParticleLook::Star);
  ps->startLifetime = {0.5f, 0.85f};
  ps->startSpeed = {speed * 0.6f, speed};
  ps->startSize = {size * 0.6f, size};
  ps->startRotation = {-20.0f, 20.0f};
  ps->shapeRadius = 0.5f;
  ps->drag = 3.0f;
  ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
  return ps;
}

// A puff where an animal appears or goes: smoke with sparkles.
void Puff(const char* name, int smoke, float size, const Color& a, const Color& b, const Color& spark) {
  GameObject* go = Effect(name);
  Smoke(go, smoke, a, b, size);
  Sparkles(go, smoke / 2 + 6, spark, p::kWhite, 1.5f, 8.0f);
}

// Where a blow lands: one star flash and sparks flying off it.
void StarHit(const char* name, const Color& a, const Color& b) {
  GameObject* go = Effect(name);
  auto* flash = Part(go, "Flash", 1, p::kWhite, a, ParticleLook::Star);
  flash->shape = EmitShape::Point;
  flash->startSpeed = 0.0f;
  flash->startLifetime = 0.25f;
  flash->startSize = 3.6f;
  flash->startRotation = {0.0f, 45.0f};
  flash->sizeOverLifetime = AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 1.1f);
  auto* sparks = Part(go, "Sparks", 10, a, b, ParticleLook::Star);
  sparks->shape = EmitShape::Point;
  sparks->startLifetime = {0.3f, 0.45f};
  sparks->startSpeed = {7.0f, 10.0f};
  sparks->startSize = {0.7f, 1.0f};
  sparks->drag = 5.0f;
  sparks->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
}

// Where a fruit or a seed lands: chips of it flying off and dropping, over a small soft flash.
void ChipHit(const char* name, const Color& a, const Color& b) {
  GameObject* go = Effect(name);
  auto* flash = Part(go, "Flash", 1, a, p::kWhite, ParticleLook::SoftDot);
  flash->shape = EmitShape::Point;
  flash->startSpeed = 0.0f;
  flash->startLifetime = 0.25f;
  flash->startSize = 1.6f;
  flash->sizeOverLifetime = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 1.2f);
  flash->alphaOverLifetime = AnimationCurve::Linear(0.0f, 0.8f, 1.0f, 0.0f);
  auto* chips = Part(go, "Chips", 14, a, b, ParticleLook::Chip);
  chips->startRotation = {0.0f, 90.0f};
  chips->shape = EmitShape::Cone;
  chips->coneAngle = 60.0f;
  chips->startLifetime = {0.45f, 0.65f};
  chips->startSpeed = {4.0f, 7.0f};
  chips->startSize = {0.35f, 0.55f};
  chips->gravityModifier = 1.6f;
  chips->drag = 1.0f;
  chips->alphaOverLifetime = HoldThenFade(0.7f);
}

}  // namespace

void BuildEffectTemplates() {
  Puff(kSpawnGood, 18, 2.4f, p::kWhite, look::Rgb(175, 235, 150), look::Rgb(255, 205, 30));
  Puff(kSpawnEvil, 18, 2.4f, look::Rgb(90, 50, 140), look::Rgb(55, 30, 90), look::Rgb(200, 140, 255));

  // Gold coins thrown up and falling back, glinting, over a warm flash.
  GameObject* gold = Effect(kSpawnGold);
  auto* coins = Part(gold, "Coins", 16, p::kGold, p::kFlowerYellow, ParticleLook::Disc);
  coins->shape = EmitShape::Cone;
  coins->coneAngle = 30.0f;
  coins->shapeRadius = 0.4f;
  coins->startLifetime = {1.0f, 1.3f};
  coins->startSpeed = {8.0f, 11.0f};
  coins->startSize = {0.7f, 0.9f};
  coins->gravityModifier = 1.8f;
  coins->alphaOverLifetime = HoldThenFade(0.8f);
  auto* glints = Sparkles(gold, 8, p::kFlowerYellow, p::kWhite, 0.8f, 7.0f);
  glints->shape = EmitShape::Cone;
  glints->coneAngle = 40.0f;
  auto* glow = Part(gold, "Glow", 3, p::kFlowerYellow, look::Rgb(255, 240, 170), ParticleLook::SoftDot);
  glow->shape = EmitShape::Point;
  glow->startSpeed = {0.5f, 1.0f};
  glow->startLifetime = {0.35f, 0.5f};
  glow->startSize = {2.2f, 2.8f};
  glow->sizeOverLifetime = Billow(0.5f);
  glow->alphaOverLifetime = AnimationCurve::Linear(0.0f, 0.7f, 1.0f, 0.0f);

  Puff(kAllyDead, 22, 2.6f, look::Rgb(170, 215, 255), look::Rgb(90, 150, 235), p::kAlly);
  Puff(kEnemyDead, 22, 2.6f, look::Rgb(255, 170, 160), look::Rgb(225, 80, 80), p::kEnemy);

  // White stars with a warm edge, so they still read over a white animal.
  StarHit(kAttackHit, look::Rgb(255, 246, 200), look::Rgb(255, 222, 90));
  StarHit(kEnemyAttackHit, p::kOrange, look::Rgb(255, 170, 60));
  ChipHit(kBananaHit, p::kFlowerYellow, p::kSnakeBelly);
  ChipHit(kSeedHit, p::kBrown, p::kTan);

  // Glowing rings rising one after another from the feet, with light drifting up with them.
  GameObject* charge = Effect(kSkillCharge);
  auto* rings = Part(charge, "Rings", 3, p::kWhite, p::kGold, ParticleLook::Ring);
  rings->additive = true;  // glowing: the one effect part worth a draw call of its own
  rings->alignment = ParticleAlignment::Ground;
  rings->duration = 0.4f;
  rings->bursts = {{0.0f, 1}, {0.15f, 1}, {0.3f, 1}};
  rings->shape = EmitShape::Cone;
  rings->coneAngle = 0.0f;
  rings->shapeRadius = 0.0f;
  rings->transform()->localPosition({0.0f, kOverGrass, 0.0f});
  rings->startLifetime = 0.7f;
  rings->startSpeed = 3.5f;
  rings->startSize = 3.6f;
  rings->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.55f);
  rings->alphaOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  auto* motes = Sparkles(charge, 14, p::kGold, p::kWhite, 0.6f, 4.0f);
  motes->shape = EmitShape::Cone;
  motes->coneAngle = 5.0f;
  motes->shapeRadius = 1.6f;
  motes->drag = 1.0f;

  // A flat ring running out along the ground and slowing, a second one just behind, and dust.
  GameObject* wave = Effect(kSkillShockwave);
  auto* front = Part(wave, "Wave", 2, p::kWhite, look::Rgb(215, 248, 255), ParticleLook::Ring);
  front->alignment = ParticleAlignment::Ground;
  front->duration = 0.2f;
  front->bursts = {{0.0f, 1}, {0.1f, 1}};
  front->shape = EmitShape::Point;
  front->startSpeed = 0.0f;
  front->transform()->localPosition({0.0f, kOverGrass, 0.0f});
  front->startLifetime = 0.6f;
  front->startSize = 10.0f;
  front->sizeOverLifetime = Billow(0.1f);
  front->alphaOverLifetime = HoldThenFade(0.3f);
  auto* dust = Part(wave, "Dust", 18, p::kSand, p::kWhite, ParticleLook::SoftDot);
  dust->shape = EmitShape::Circle;
  dust->transform()->localPosition({0.0f, kOverGrass, 0.0f});
  dust->shapeRadius = 0.5f;
  dust->startLifetime = {0.5f, 0.7f};
  dust->startSpeed = {8.0f, 11.0f};
  dust->startSize = {0.8f, 1.2f};
  dust->drag = 4.0f;
  dust->sizeOverLifetime = Billow(0.5f);
}

game::FXManager::FXData EffectTemplates() {
  auto t = [](const char* name) { return platform::Templates::Find(name); };
  return {t(kSpawnGood),      t(kSpawnEvil),  t(kSpawnGold), t(kAllyDead),    t(kEnemyDead),      t(kAttackHit),
          t(kEnemyAttackHit), t(kBananaHit), t(kSeedHit),    t(kSkillCharge), t(kSkillShockwave)};
}

}  // namespace content
