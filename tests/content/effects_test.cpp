// The effect templates as the game scene's FXManager plays them: every effect emits and is over
// before its copy is destroyed at 2 s, and a spawn puff in the running scene comes and goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animals/FXManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "support/ContentFixture.h"

using namespace platform;
using testing_support::ContentFixture;

namespace {

using Field = Ref<GameObject> game::FXManager::FXData::*;
struct Named {
  const char* name;
  Field field;
};
const std::vector<Named> kFields = {
    {"spawnGood", &game::FXManager::FXData::spawnGood},     {"spawnEvil", &game::FXManager::FXData::spawnEvil},
    {"spawnGold", &game::FXManager::FXData::spawnGold},     {"allyDead", &game::FXManager::FXData::allyDead},
    {"enemyDead", &game::FXManager::FXData::enemyDead},     {"attackHit", &game::FXManager::FXData::attackHit},
    {"enemyAttackHit", &game::FXManager::FXData::enemyAttackHit},
    {"bananaHit", &game::FXManager::FXData::bananaHit},     {"seedHit", &game::FXManager::FXData::seedHit},
    {"skillCharge", &game::FXManager::FXData::skillCharge}, {"skillShockwave", &game::FXManager::FXData::skillShockwave},
};

game::FXManager* SceneFX() { return ContentFixture::Find<game::FXManager>("FXManager"); }

}  // namespace

TEST(Effects, EveryEffectOfTheSceneEmitsAndIsOverBeforeItsCopyGoes) {
  ContentFixture game;
  ASSERT_EQ(game.status(), 0) << game.error();
  game::FXManager* fx = SceneFX();
  ASSERT_NE(fx, nullptr);
  EXPECT_GT(fx->offSet, 0.5f);
  for (const Named& f : kFields) {
    SCOPED_TRACE(f.name);
    GameObject* effect = (fx->datas.*f.field).get();
    ASSERT_NE(effect, nullptr);
    auto systems = effect->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (const ParticleSystem* ps : systems) {
      EXPECT_FALSE(ps->loop);
      float emitEnd = ps->rateOverTime > 0.0f ? ps->duration : 0.0f;
      for (const ParticleBurst& b : ps->bursts) emitEnd = std::max(emitEnd, b.time);
      EXPECT_LT(emitEnd + ps->startLifetime.max, 2.0f);
    }

    // A copy run in the scene shows particles and has none left well before 2 s.
    GameObject* copy = Instantiate(effect, Vector3{0.0f, 2.0f, 0.0f}, kQuaternionIdentity, nullptr);
    auto live = copy->GetComponentsInChildren<ParticleSystem>(true);
    int peak = 0;
    for (int frame = 0; frame < 110; ++frame) {  // just under 1.9 s
      game.Step();
      int now = 0;
      for (const ParticleSystem* ps : live) now += ps->particleCount();
      peak = std::max(peak, now);
    }
    EXPECT_GT(peak, 0);
    for (const ParticleSystem* ps : live) EXPECT_FALSE(ps->IsAlive());
    DestroyImmediate(copy);
  }
}

TEST(Effects, ASpawnPuffInTheSceneIsGoneTwoSecondsLater) {
  ContentFixture game;
  ASSERT_EQ(game.status(), 0) << game.error();
  game::FXManager* fx = SceneFX();
  ASSERT_NE(fx, nullptr);
  const std::string name = fx->datas.spawnGood->name;
  auto count = [&] {
    int n = 0;
    for (const GameObject* root : Runtime::Current()->activeScene()->GetRootGameObjects())
      if (root->name == name) ++n;
    return n;
  };
  const int before = count();
  fx->PlaySpawnGood(Vector3{0.0f}, 1.0f);
  game.Step();
  EXPECT_EQ(count(), before + 1);
  game.StepSeconds(2.1f);
  EXPECT_EQ(count(), before);
}
