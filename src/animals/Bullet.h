#pragma once
// A projectile: its kind and damage, the fields a species' set-up writes into the shared
// projectile template.
#include <memory>

#include "designdata/BulletData.h"
#include "platform/core/Component.h"

namespace game {

class Bullet : public platform::Component {
 public:
  std::shared_ptr<BulletData> bulletData;
  float attackDamage = 0.0f;
  float _projectileSpeed = 10.0f;

  // A projectile takes its kind's speed when it is created.
  void Awake() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
