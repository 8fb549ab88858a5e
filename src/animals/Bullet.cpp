#include "animals/Bullet.h"

#include "platform/core/Json.h"

namespace game {

void Bullet::Awake() {
  if (bulletData) _projectileSpeed = bulletData->projectileSpeed;
}

void Bullet::WriteState(platform::Json& out) const {
  out["bulletName"] = bulletData ? bulletData->bulletName : "";
  out["attackDamage"] = attackDamage;
  out["_projectileSpeed"] = _projectileSpeed;
}

}  // namespace game
