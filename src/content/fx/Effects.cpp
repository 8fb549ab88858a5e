#include "content/fx/Effects.h"

#include "content/look/Palette.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace content {

using platform::Color;
using platform::EmitShape;
using platform::GameObject;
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

// One burst at the start, nothing after: the effect is over once its longest particle is.
ParticleSystem* Burst(GameObject* go, int count, const Color& a, const Color& b) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0.0f;
  ps->bursts = {{0.0f, count}};
  ps->maxParticles = count;
  ps->startColor = a;
  ps->startColor2 = b;
  ps->useColorOverLifetime = true;
  ps->sizeOverLifetime = platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
  return ps;
}

GameObject* Effect(const char* name) { return platform::Templates::Create(name); }

// A soft puff rising where an animal appears, with bright sparks flying out of it so it reads
// on the grass too.
void Puff(const char* name, const Color& a, const Color& b, const Color& spark) {
  GameObject* go = Effect(name);
  auto* ps = Burst(go, 20, a, b);
  ps->startLifetime = {0.6f, 1.0f};
  ps->startSpeed = {2.0f, 4.0f};
  ps->startSize = {0.9f, 1.6f};
  ps->shapeRadius = 0.8f;
  ps->drag = 3.0f;
  ps->gravityModifier = -0.15f;
  auto* sparks = Burst(GameObject::Create("Sparks", go->transform()), 14, spark, p::kWhite);
  sparks->additive = true;
  sparks->startLifetime = {0.5f, 0.9f};
  sparks->startSpeed = {4.0f, 7.0f};
  sparks->startSize = {0.3f, 0.5f};
  sparks->drag = 2.5f;
}

// A grey smoke poof with a few sparks of the side's colour.
void DeathPoof(const char* name, const Color& side) {
  GameObject* go = Effect(name);
  auto* smoke = Burst(go, 14, p::kGreyLight, p::kGrey);
  smoke->startLifetime = {0.6f, 1.0f};
  smoke->startSpeed = {1.0f, 2.5f};
  smoke->startSize = {0.7f, 1.2f};
  smoke->shapeRadius = 0.5f;
  smoke->drag = 3.0f;
  smoke->gravityModifier = -0.1f;
  GameObject* sparkObj = GameObject::Create("Sparks", go->transform());
  auto* sparks = Burst(sparkObj, 8, side, p::kWhite);
  sparks->additive = true;
  sparks->startLifetime = {0.4f, 0.7f};
  sparks->startSpeed = {3.0f, 5.0f};
  sparks->startSize = {0.2f, 0.35f};
  sparks->drag = 2.0f;
}

// A small quick burst where a blow or a projectile lands.
void Hit(const char* name, const Color& a, const Color& b, bool additive, float gravity) {
  auto* ps = Burst(Effect(name), 10, a, b);
  ps->additive = additive;
  ps->shape = EmitShape::Point;
  ps->startLifetime = {0.25f, 0.45f};
  ps->startSpeed = {2.5f, 4.5f};
  ps->startSize = {0.25f, 0.5f};
  ps->drag = 4.0f;
  ps->gravityModifier = gravity;
}

}  // namespace

void BuildEffectTemplates() {
  Puff(kSpawnGood, p::kWhite, p::kLeafLight, p::kFlowerYellow);
  Puff(kSpawnEvil, p::kBoss, look::Rgb(70, 40, 110), p::kFlowerPink);

  // Coins jumping up and falling back.
  auto* gold = Burst(Effect(kSpawnGold), 16, p::kGold, p::kFlowerYellow);
  gold->additive = true;
  gold->shape = EmitShape::Cone;
  gold->coneAngle = 35.0f;
  gold->startLifetime = {0.7f, 1.1f};
  gold->startSpeed = {5.0f, 8.0f};
  gold->startSize = {0.3f, 0.5f};
  gold->gravityModifier = 1.0f;

  DeathPoof(kAllyDead, p::kAlly);
  DeathPoof(kEnemyDead, p::kEnemy);

  Hit(kAttackHit, p::kWhite, p::kFlowerYellow, true, 0.0f);
  Hit(kEnemyAttackHit, p::kEnemy, p::kOrange, true, 0.0f);
  Hit(kBananaHit, p::kFlowerYellow, p::kSnakeBelly, false, 1.0f);
  Hit(kSeedHit, p::kBrown, p::kTan, false, 1.0f);

  // Light drawn in from a ring to its centre.
  auto* charge = Burst(Effect(kSkillCharge), 24, p::kWhite, p::kGold);
  charge->additive = true;
  charge->shape = EmitShape::Circle;
  charge->shapeRadius = 2.5f;
  charge->startLifetime = 0.6f;
  charge->startSpeed = {-4.0f, -3.6f};
  charge->startSize = {0.3f, 0.45f};

  // A flat ring running out along the ground.
  auto* wave = Burst(Effect(kSkillShockwave), 36, p::kWhite, p::kWaterCrest);
  wave->additive = true;
  wave->shape = EmitShape::Circle;
  wave->shapeRadius = 0.4f;
  wave->startLifetime = 0.5f;
  wave->startSpeed = 9.0f;
  wave->startSize = {0.4f, 0.55f};
  wave->drag = 2.0f;
}

game::FXManager::FXData EffectTemplates() {
  auto t = [](const char* name) { return platform::Templates::Find(name); };
  return {t(kSpawnGood),      t(kSpawnEvil),  t(kSpawnGold), t(kAllyDead),    t(kEnemyDead),      t(kAttackHit),
          t(kEnemyAttackHit), t(kBananaHit), t(kSeedHit),    t(kSkillCharge), t(kSkillShockwave)};
}

}  // namespace content
