/*
 * Turns play requests into short-lived copies of effect templates. The Play methods pick a
 * template from `datas` or take one from the caller, and they all end in the file-local Spawn,
 * which places, scales, parents and times out the copy. They differ in the height added to the
 * position, in the rotation, and in whether a scale and a parent are passed on. Other components
 * reach this one through the shared Instance slot that Awake fills.
 */
#include "animals/FXManager.h"

#include "platform/core/Singleton.h"

namespace game {

using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

platform::Ref<FXManager> FXManager::Instance;

namespace {

constexpr float kEffectLifetime = 2.0f;
constexpr float kSpawnHeight = 2.0f;
constexpr float kSkillHeight = 0.15f;

// One effect copy: placed, scaled by the scale rule when a scale is given (else the template's),
// then parented keeping its world pose, and destroyed after its lifetime. No template: nothing.
void Spawn(const GameObject* effect, const Vector3& pos, const Quaternion& rot, const float* scale,
           Transform* parent) {
  if (!effect) return;
  GameObject* fx = platform::Instantiate(effect, pos, rot, nullptr);
  // The pointer tells "no scale given" apart from a real value. By the scale rule 3 stays 3, 10
  // stays 10 and 12 becomes 1.5.
  if (scale) fx->transform()->localScale(Vector3(FXManager::EffectScale(*scale)));
  if (parent) fx->transform()->SetParent(parent, true);
  // The delayed destruction is queued here, so no caller has to keep or free the copy.
  platform::Destroy(fx, kEffectLifetime);
}

Vector3 Up(const Vector3& pos, float height) { return pos + Vector3(0.0f, height, 0.0f); }

// Accepts a missing template, so callers can work out the rotation before Spawn tests for one.
Quaternion TemplateRotation(const GameObject* effect) {
  return effect ? effect->transform()->rotation() : platform::kQuaternionIdentity;
}

}  // namespace

void FXManager::Awake() { platform::KeepFirstInstance(Instance, this); }

void FXManager::PlaySpawnGood(const Vector3& pos, float scale, Transform* parent) {
  Spawn(datas.spawnGood.get(), Up(pos, kSpawnHeight), platform::kQuaternionIdentity, &scale, parent);
}

void FXManager::PlaySpawnGold(const Vector3& pos, float scale, Transform* parent) {
  Spawn(datas.spawnGold.get(), Up(pos, kSpawnHeight), platform::kQuaternionIdentity, &scale, parent);
}

void FXManager::PlaySpawnEvil(const Vector3& pos, float scale) { PlaySpawn(datas.spawnEvil.get(), pos, scale); }

void FXManager::PlayAllyDead(const Vector3& pos, float scale) { PlaySpawn(datas.allyDead.get(), pos, scale); }

void FXManager::PlayEnemyDead(const Vector3& pos, float scale) { PlaySpawn(datas.enemyDead.get(), pos, scale); }

// Passes no parent, so the effect stays where it was spawned.
void FXManager::PlaySpawn(GameObject* spawnObj, const Vector3& pos, float scale) {
  Spawn(spawnObj, Up(pos, kSpawnHeight), platform::kQuaternionIdentity, &scale, nullptr);
}

void FXManager::PlayAttackHit(const Vector3& pos) { PlayBulletHit(datas.attackHit.get(), pos); }

void FXManager::PlayEnemyAttackHit(const Vector3& pos) { PlayBulletHit(datas.enemyAttackHit.get(), pos); }

void FXManager::PlayBananaHit(const Vector3& pos) { PlayBulletHit(datas.bananaHit.get(), pos); }

void FXManager::PlaySeedHit(const Vector3& pos) { PlayBulletHit(datas.seedHit.get(), pos); }

// Passes no scale, so the copy keeps its template's size. The height comes from the `offSet`
// field: with 1.2, a hit at y 0 shows at y 1.2.
void FXManager::PlayBulletHit(GameObject* obj, const Vector3& pos) {
  Spawn(obj, Up(pos, offSet), platform::kQuaternionIdentity, nullptr, nullptr);
}

// Keeps the rotation set on the template, where the spawn and hit effects reset it to identity.
void FXManager::PlaySkill(const Vector3& pos, float scale, Transform* parent) {
  const GameObject* effect = datas.skillCharge.get();
  Spawn(effect, Up(pos, kSkillHeight), TemplateRotation(effect), &scale, parent);
}

void FXManager::PlaySkillShockwave(const Vector3& pos, float scale, Transform* parent) {
  const GameObject* effect = datas.skillShockwave.get();
  Spawn(effect, Up(pos, kSkillHeight), TemplateRotation(effect), &scale, parent);
}

}  // namespace game
