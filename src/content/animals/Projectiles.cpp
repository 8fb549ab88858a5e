/*
 * Dresses a projectile root with a model, a trigger body and a hit effect, with the bullet's name
 * choosing both model and effect. The root must already carry its Bullet component, and the effect
 * templates must exist by then, because the effect is looked up once at the end.
 */
#include "content/animals/Projectiles.h"

#include "animals/Bullet.h"
#include "content/animals/AnimalTemplates.h"
#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace content {

namespace {

namespace p = look::palette;
using look::Shape;
using platform::Vector3;

// About a third of an animal's height: small next to it, still a clear dot at play zoom.
constexpr float kSize = 0.3f * kAnimalModelScale;

void FeatherLook(platform::Transform* model) {
  look::Part(model, "Vane", Shape::Sphere, p::kWhite, Vector3{0.0f}, Vector3{0.45f, 0.25f, 1.0f} * kSize);
  // The quarter turn about x lays the cylinder along z, the vane's long axis.
  look::Part(model, "Quill", Shape::Cylinder, p::kTan, Vector3{0.0f, 0.0f, -0.45f * kSize},
             Vector3{0.08f, 0.4f, 0.08f} * kSize, Vector3{90.0f, 0.0f, 0.0f});
}

void VenomLook(platform::Transform* model) {
  look::Part(model, "Drop", Shape::Sphere, p::kLeaf, Vector3{0.0f}, Vector3{0.7f} * kSize);
  look::Part(model, "Shine", Shape::Sphere, p::kLeafLight, Vector3{0.12f, 0.15f, 0.12f} * kSize,
             Vector3{0.3f} * kSize);
}

void SeedLook(platform::Transform* model) {
  look::Part(model, "Hull", Shape::Sphere, p::kBrown, Vector3{0.0f}, Vector3{0.5f, 0.45f, 0.75f} * kSize);
  look::Part(model, "Stripe", Shape::Box, p::kTan, Vector3{0.0f, 0.2f * kSize, 0.0f},
             Vector3{0.12f, 0.12f, 0.6f} * kSize);
}

void PlainLook(platform::Transform* model) {
  look::Part(model, "Ball", Shape::Sphere, p::kGreyLight, Vector3{0.0f}, Vector3{0.6f} * kSize);
}

// Names must match exactly; the rest share the default effect, including "Feather", which does
// have its own model.
const char* HitEffectName(const std::string& bulletName) {
  if (bulletName == "Venom") return "FX_enemyAttackHit";
  if (bulletName == "Seed") return "FX_seedHit";
  return "FX_attackHit";
}

}  // namespace

void BuildProjectileLook(platform::GameObject* root, const std::string& bulletName) {
  root->tag = "Projectile";
  platform::Transform* model = look::Pivot(root->transform(), "Model", Vector3{0.0f});
  if (bulletName == "Feather") FeatherLook(model);
  else if (bulletName == "Venom") VenomLook(model);
  else if (bulletName == "Seed") SeedLook(model);
  else PlainLook(model);
  // Kinematic and without gravity, so forces don't move the projectile; its trigger collider
  // reports overlaps without pushing what it touches.
  root->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{.useGravity = false, .isKinematic = true});
  // The radius is the same for each look: kSize is 0.3 * 2.3 = 0.69, which gives 0.345.
  root->AddComponent<platform::SphereCollider>(platform::SphereColliderDef{.radius = 0.5f * kSize, .isTrigger = true});
  if (auto* bullet = root->GetComponent<game::Bullet>()) bullet->bulletFX = platform::Templates::Find(HitEffectName(bulletName));
}

}  // namespace content
