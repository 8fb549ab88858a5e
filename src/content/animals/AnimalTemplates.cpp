// The animal templates and the species model templates. Sizes are for an animal of scale 1, which
// stands kAnimalModelScale units tall (its model, built a unit tall, is scaled up by that); the
// generator and growth scale the copies.
#include "content/animals/AnimalTemplates.h"

#include <cmath>

#include "animals/ContactPoint.h"
#include "animals/MeleeAnimal.h"
#include "animals/RangeAnimal.h"
#include "animals/SkillBox.h"
#include "content/GameScene.h"
#include "content/look/AnimalModels.h"
#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "islands/IslandFence.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace content {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;
namespace p = look::palette;

namespace {

constexpr float kTau = 6.2831853f;

GameObject* Child(GameObject* parent, const char* name, const Vector3& position = Vector3{0.0f}) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->localPosition(position);
  go->layer = kAnimalLayer;
  return go;
}

platform::BoxCollider* TriggerBox(GameObject* go, const Vector3& center, const Vector3& size) {
  platform::BoxColliderDef def;
  def.center = center;
  def.size = size;
  def.isTrigger = true;
  return go->AddComponent<platform::BoxCollider>(def);
}

// A ring of flattened balls lying on the ground, merged into one mesh.
platform::MeshRenderer* Ring(GameObject* go, const char* name, float radius, float ball, const platform::Color& color,
                             bool glow) {
  look::PartList parts;
  constexpr int n = 18;
  for (int i = 0; i < n; ++i) {
    const float a = kTau * static_cast<float>(i) / n;
    parts.Add(name, look::Shape::Sphere, color, {radius * std::cos(a), 0.03f, radius * std::sin(a)},
              {ball, ball * 0.25f, ball}, Vector3{0.0f}, look::PartList::kClose);
  }
  auto* r = go->AddComponent<platform::MeshRenderer>();
  r->mesh = parts.Merge(look::Detail::Close, name);
  r->sharedMaterial = look::SharedMaterial(platform::Color{1.0f}, platform::Shading::Lit, !glow);
  if (glow) r->material()->emission = 0.8f;
  return r;
}

platform::ParticleSystem* Particles(GameObject* go, const platform::Color& a, const platform::Color& b) {
  auto* ps = go->AddComponent<platform::ParticleSystem>();
  ps->startColor = a;
  ps->startColor2 = b;
  ps->useColorOverLifetime = true;
  return ps;
}

platform::AnimatorControllerPtr RippleController() {
  static platform::AnimatorControllerPtr c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>();
    ctl->name = "WaterRipple";
    ctl->AddState("Ripple", platform::clips::Pulse(0.35f, 1.4f));
    return ctl;
  }();
  return c;
}

// Everything the two kinds share; `animal` is the kind's component, already on `root`.
void BuildAnimal(GameObject* root, game::BaseAnimal* animal) {
  root->tag = "Creature";
  root->layer = kAnimalLayer;
  // Animals are named when their model is attached, before the creator sets the side, so the
  // template's side is the name's first word: "Ally_Chicken_14", an enemy "Ally_Wolf_20_enemy".
  animal->type = game::BaseAnimal::Type::Ally;
  animal->size = game::BaseCreature::Size::S;
  // Slippery, so a knocked-back animal slides rather than sticks.
  animal->physicMaterial = platform::PhysicMaterial{.dynamicFriction = 0.2f, .staticFriction = 0.2f, .bounciness = 0.1f};

  root->AddComponent<platform::NavMeshAgent>(platform::NavMeshAgentDef{
      .acceleration = 30.0f, .stoppingDistance = 0.1f, .radius = 0.4f * kAnimalModelScale,
      .height = 1.2f * kAnimalModelScale});
  auto* obstacle = root->AddComponent<platform::NavMeshObstacle>(platform::NavMeshObstacleDef{
      .shape = platform::NavMeshObstacleShape::Cylinder, .radius = 0.4f * kAnimalModelScale,
      .height = 1.2f * kAnimalModelScale, .carving = true, .carveOnlyStationary = true});
  obstacle->enabled(false);
  using C = platform::RigidbodyConstraints;
  // Heavy enough and with enough drag that a knockback is a short slide and a strong one a
  // throw across the island; held at its height, so pushes and ground contacts never lift it
  // (a death throw frees it).
  root->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{
      .mass = 15.0f, .drag = 4.0f, .useGravity = false, .isKinematic = true,
      .constraints = C::FreezeRotationX | C::FreezeRotationZ | C::FreezePositionY});
  TriggerBox(root, {0.0f, 0.5f, 0.0f}, Vector3{1.0f});

  GameObject* base = Child(root, "Base");
  base->AddComponent<platform::Animator>()->controller = look::BaseController();
  animal->spawnTransform = Child(base, "SpawnTransform")->transform();

  GameObject* fallOff = Child(root, "FallOffCollider", {0.0f, 0.3f, 0.0f});
  fallOff->AddComponent<platform::SphereCollider>(platform::SphereColliderDef{.radius = 0.3f, .isTrigger = true});
  fallOff->AddComponent<game::FallOffCollider>();
  animal->fallOffColliderObject = fallOff;

  GameObject* hitBox = Child(root, "CreatureHitBox");
  hitBox->tag = "CreatureHitBox";
  hitBox->layer = kAnimalHitBoxLayer;
  TriggerBox(hitBox, {0.0f, 0.5f * kAnimalModelScale, 0.0f}, Vector3{kAnimalModelScale});
}

// The effects, after the kind's own children.
void BuildEffects(GameObject* root, game::BaseAnimal* animal) {
  GameObject* dust = Child(root, "RunSmokeTrail");
  auto* ps = Particles(dust, p::kSandDark, p::kSand);
  ps->playOnAwake = false;
  ps->rateOverTime = 14.0f;
  ps->startLifetime = {0.4f, 0.7f};
  ps->startSpeed = {0.3f, 0.8f};
  ps->startSize = {0.25f, 0.45f};
  ps->shape = platform::EmitShape::Circle;
  ps->shapeRadius = 0.3f;
  ps->maxParticles = 40;
  animal->runSmokeTrail = ps;

  GameObject* boss = Child(root, "BossFX");
  Ring(boss, "BossRing", 0.45f * kAnimalModelScale, 0.1f * kAnimalModelScale, p::kGold, true);
  auto* sparks = Particles(boss, p::kGold, p::kFlowerYellow);
  sparks->additive = true;
  sparks->rateOverTime = 10.0f;
  sparks->startLifetime = {0.6f, 1.0f};
  sparks->startSpeed = {0.6f, 1.2f};
  sparks->startSize = {0.12f, 0.22f};
  sparks->shape = platform::EmitShape::Circle;
  sparks->shapeRadius = 0.45f * kAnimalModelScale;
  sparks->maxParticles = 30;
  boss->SetActive(false);
  animal->bossFX = boss;

  GameObject* ripple = Child(root, "WaterRippleFX");
  Ring(Child(ripple, "Inner"), "RippleInner", 0.35f * kAnimalModelScale, 0.08f * kAnimalModelScale, p::kWaterCrest, false);
  Ring(Child(ripple, "Outer"), "RippleOuter", 0.55f * kAnimalModelScale, 0.06f * kAnimalModelScale, p::kWhite, false);
  ripple->AddComponent<platform::Animator>()->controller = RippleController();
  ripple->SetActive(false);
  animal->waterRippleFX = ripple;

  GameObject* smoke = Child(root, "SmokeTrail", {0.0f, 0.25f * kAnimalModelScale, 0.0f});
  auto* puff = Particles(smoke, p::kGreyLight, p::kRockDark);
  puff->rateOverTime = 12.0f;
  puff->startLifetime = {0.8f, 1.2f};
  puff->startSpeed = {0.4f, 0.9f};
  puff->startSize = {0.3f, 0.6f};
  puff->maxParticles = 40;
  smoke->SetActive(false);
  animal->smokeTrail = smoke;
}

}  // namespace

GameObject* BuildMeleeAnimalTemplate() {
  GameObject* root = platform::Templates::Create(kMeleeAnimalTemplate);
  auto* animal = root->AddComponent<game::MeleeAnimal>();
  BuildAnimal(root, animal);
  GameObject* contact = Child(root, "ContactPoint", Vector3{0.0f, 0.5f, 0.65f} * kAnimalModelScale);
  animal->contactPoint = contact->AddComponent<game::ContactPoint>();
  // The area strike reaches all around the animal and a little further ahead.
  GameObject* skill = Child(root, "SkillBox");
  // A body of its own, so the strike's contacts reach the skill box and not the animal's
  // own contact handlers (which would take them for bite contact).
  skill->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{.useGravity = false, .isKinematic = true});
  auto* box = TriggerBox(skill, {0.0f, 0.6f, 0.5f}, {4.0f, 1.6f, 5.0f});
  box->enabled(false);
  skill->AddComponent<game::SkillBox>()->caster = animal;
  animal->skillBox = box;
  BuildEffects(root, animal);
  return root;
}

GameObject* BuildRangeAnimalTemplate() {
  GameObject* root = platform::Templates::Create(kRangeAnimalTemplate);
  auto* animal = root->AddComponent<game::RangeAnimal>();
  BuildAnimal(root, animal);
  // A species keeps its template's kind when its projectile is missing.
  animal->attackType = game::BaseCreature::AttackType::Range;
  animal->firingPoint = Child(root, "FiringPoint", Vector3{0.0f, 0.4f, 0.45f} * kAnimalModelScale)->transform();
  BuildEffects(root, animal);
  return root;
}

GameObject* BuildSpeciesModelTemplate(const std::string& species, bool enemy, const std::string& name) {
  GameObject* root = platform::Templates::Create(name);
  look::BuildSpeciesModelOn(root, species, enemy ? look::Team::Enemy : look::Team::Ally);
  look::MakeAnimalModel(root);
  root->transform()->localScale(Vector3{kAnimalModelScale});
  return root;
}

void BuildAnimalTemplates() {
  BuildMeleeAnimalTemplate();
  BuildRangeAnimalTemplate();
  for (const std::string& species : look::SpeciesNames()) {
    BuildSpeciesModelTemplate(species, false, species + "_Ally");
    BuildSpeciesModelTemplate(species, true, species + "_Enemy");
  }
}

void BuildAnimalTemplates(game::GoogleDataSync& data) {
  BuildAnimalTemplates();
  for (const auto& creature : data.creatureDatas) {
    if (!creature) continue;
    for (const auto* form : {&creature->allyForm, &creature->enemyForm})
      if (!form->name.empty() && !platform::Templates::Has(form->name))
        BuildSpeciesModelTemplate(creature->creatureName, form == &creature->enemyForm, form->name);
  }
  ResolveDesignReferences(data);
}

}  // namespace content
