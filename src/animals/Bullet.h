#pragma once
// A projectile: its kind and damage, the fields a species' set-up writes into the shared
// projectile template, and its straight flight toward where its target stood when fired.
#include <memory>

#include "designdata/BulletData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace game {

class BaseAnimal;

class Bullet : public platform::Component {
 public:
  std::shared_ptr<BulletData> bulletData;
  platform::Ref<platform::GameObject> bulletFX;  // hit effect
  float attackDamage = 0.0f;
  platform::Ref<platform::Transform> _target;
  float _projectileSpeed = 10.0f;
  platform::Vector3 dir{0.0f};
  platform::Vector3 targetPos{0.0f};
  platform::Ref<BaseAnimal> shooter;

  // The only lifetime of a projectile: a shot that hits nothing is gone 3 s after firing.
  static constexpr float kLifetime = 3.0f;
  // A hit counts only this close to the target.
  static constexpr float kHitDistance = 2.0f;

  // A projectile takes its kind's speed when it is created.
  void Awake() override;
  // Aims at where `target` stands now; `animal` is the shooter.
  void SetBullet(platform::Transform* target, BaseAnimal* animal);
  void Update() override;
  void OnTriggerStay(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
