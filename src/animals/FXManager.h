#pragma once
// Spawns short-lived effects from a set of templates. Every effect object is destroyed 2 s
// after it is made; a given scale above 10 is shown at 1.5. A missing template skips the
// effect.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace game {

class FXManager : public platform::Component {
 public:
  struct FXData {
    platform::Ref<platform::GameObject> spawnGood, spawnEvil, spawnGold, allyDead, enemyDead, attackHit,
        enemyAttackHit, bananaHit, seedHit, skillCharge, skillShockwave;
  };

  static platform::Ref<FXManager> Instance;  // the first one created keeps the slot

  FXData datas;
  float offSet = 1.0f;

  void Awake() override;

  void PlaySpawnGood(const platform::Vector3& pos, float scale, platform::Transform* parent = nullptr);
  void PlaySpawnGold(const platform::Vector3& pos, float scale, platform::Transform* parent = nullptr);
  void PlaySpawnEvil(const platform::Vector3& pos, float scale);
  void PlayAllyDead(const platform::Vector3& pos, float scale);
  void PlayEnemyDead(const platform::Vector3& pos, float scale);
  void PlaySpawn(platform::GameObject* spawnObj, const platform::Vector3& pos, float scale);
  void PlayAttackHit(const platform::Vector3& pos);
  void PlayEnemyAttackHit(const platform::Vector3& pos);
  void PlayBananaHit(const platform::Vector3& pos);
  void PlaySeedHit(const platform::Vector3& pos);
  void PlayBulletHit(platform::GameObject* obj, const platform::Vector3& pos);
  void PlaySkill(const platform::Vector3& pos, float scale, platform::Transform* parent = nullptr);
  void PlaySkillShockwave(const platform::Vector3& pos, float scale, platform::Transform* parent = nullptr);

  // The scale rule: `scale`, or 1.5 above 10.
  static float EffectScale(float scale) { return scale > 10.0f ? 1.5f : scale; }
};

}  // namespace game
