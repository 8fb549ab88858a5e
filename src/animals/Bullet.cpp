/*
 * Flies a projectile in a straight line and settles what it hits. SetBullet fixes the direction
 * and starts the lifetime, Update moves the projectile, and OnTriggerStay ends it early on its
 * target or on a platform. Until SetBullet is called the direction is zero and the projectile
 * stays where it is.
 */
#include "animals/Bullet.h"

#include "animals/BaseAnimal.h"
#include "animals/FXManager.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace game {

void Bullet::Awake() {
  // Without a kind record the member default of 10 stays in force.
  if (bulletData) _projectileSpeed = bulletData->projectileSpeed;
}

void Bullet::SetBullet(platform::Transform* target, BaseAnimal* animal) {
  shooter = animal;
  _target = target;
  if (target) targetPos = target->position();
  // Unit length, so _projectileSpeed is true units per second: 10 for 3 s reaches 30 units. It is
  // not updated in flight, so a target that moves away can be missed.
  dir = platform::math::Normalized(targetPos - transform()->position());
  platform::Destroy(gameObject(), kLifetime);
}

void Bullet::Update() {
  transform()->position(transform()->position() + dir * _projectileSpeed * platform::Time::deltaTime());
}

void Bullet::OnTriggerStay(platform::Collider* other) {
  if (!other) return;
  platform::GameObject* go = other->gameObject();
  platform::Transform* target = _target.get();
  // Other creatures are passed through. The test repeats while the colliders overlap, so a contact
  // that begins too far out can still count once the distance drops below 2.
  if (go->CompareTag("Creature") && target && go == target->gameObject() &&
      platform::math::Distance(target->position(), transform()->position()) < kHitDistance) {
    if (FXManager::Instance) FXManager::Instance->PlayBulletHit(bulletFX.get(), transform()->position());
    if (auto* animal = go->GetComponent<BaseAnimal>())
      animal->TakeDamage(static_cast<int>(attackDamage), shooter.get(), false);
    platform::Destroy(gameObject());
  } else if (go->CompareTag("Platform")) {
    platform::Destroy(gameObject());
  }
}

void Bullet::WriteState(platform::Json& out) const {
  out["bulletName"] = bulletData ? bulletData->bulletName : "";
  out["bulletFX"] = platform::PathOf(bulletFX.get());
  out["attackDamage"] = attackDamage;
  out["_target"] = platform::PathOf(_target.get());
  out["_projectileSpeed"] = _projectileSpeed;
  out["dir"] = platform::Json::array({dir.x, dir.y, dir.z});
  out["targetPos"] = platform::Json::array({targetPos.x, targetPos.y, targetPos.z});
  out["shooter"] = platform::PathOf(shooter.get());
}

}  // namespace game
