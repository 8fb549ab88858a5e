// The effect templates as the game scene's FXManager plays them: every effect emits and is over
// before its copy is destroyed at 2 s, and a spawn puff in the running scene comes and goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "animals/BaseAnimal.h"
#include "animals/FXManager.h"
#include "islands/IslandControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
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

namespace {

// The copy of `effect` made last (the newest root of that name).
GameObject* NewestCopy(const GameObject* effect) {
  GameObject* found = nullptr;
  for (GameObject* root : Runtime::Current()->activeScene()->GetRootGameObjects())
    if (root->name == effect->name) found = root;
  return found;
}

// Pixels of `a` whose colour differs visibly from `b`'s.
int ChangedPixels(const Texture& a, const Texture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color d = glm::abs(a.GetPixel(x, y) - b.GetPixel(x, y));
      if (std::max({d.r, d.g, d.b}) > 0.12f) ++n;
    }
  return n;
}

}  // namespace

// Every effect fired the way the game fires it, on the main island in the running level at the
// player's zoom and screen size, changes a patch of the picture mid-effect that a player sees:
// the picture with the effect against the same frame with the effect switched off. The pictures
// are kept in the build folder (effects/) to look at.
TEST(Effects, EveryEffectShowsAtThePlayersZoom) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testing_support::ContentOptions options;
  options.width = 540;
  options.height = 960;
  ContentFixture game(options);
  ASSERT_EQ(game.status(), 0) << game.error();
  std::string error;
  if (!RenderSystem::Get()->EnableGL(error)) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(ContentFixture::PressStart());
  game.StepSeconds(3.0f);
  game::FXManager* fx = SceneFX();
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(game::IslandControl::Instance);
  // Where the game fires them: at an animal's feet on the main island.
  ASSERT_FALSE(game::IslandControl::Instance->animals.empty());
  const Vector3 at = game::IslandControl::Instance->animals.front()->transform()->position();

  using Play = std::function<void(game::FXManager&, const Vector3&)>;
  struct Case {
    const char* name;
    Field field;
    Play play;
    float seconds;  // mid-effect
    int minPixels;  // about the area a player notices at this size
  };
  const int kHit = 40 * 40, kPuff = 90 * 90;
  const std::vector<Case> cases = {
      {"spawnGood", &game::FXManager::FXData::spawnGood, [](auto& f, auto& p) { f.PlaySpawnGood(p, 1.0f); }, 0.3f, kPuff},
      {"spawnEvil", &game::FXManager::FXData::spawnEvil, [](auto& f, auto& p) { f.PlaySpawnEvil(p, 1.0f); }, 0.3f, kPuff},
      {"spawnGold", &game::FXManager::FXData::spawnGold, [](auto& f, auto& p) { f.PlaySpawnGold(p, 1.0f); }, 0.45f, kPuff},
      {"allyDead", &game::FXManager::FXData::allyDead, [](auto& f, auto& p) { f.PlayAllyDead(p, 1.0f); }, 0.3f, kPuff},
      {"enemyDead", &game::FXManager::FXData::enemyDead, [](auto& f, auto& p) { f.PlayEnemyDead(p, 1.0f); }, 0.3f, kPuff},
      {"attackHit", &game::FXManager::FXData::attackHit, [](auto& f, auto& p) { f.PlayAttackHit(p); }, 0.1f, kHit},
      {"enemyAttackHit", &game::FXManager::FXData::enemyAttackHit, [](auto& f, auto& p) { f.PlayEnemyAttackHit(p); },
       0.1f, kHit},
      {"bananaHit", &game::FXManager::FXData::bananaHit, [](auto& f, auto& p) { f.PlayBananaHit(p); }, 0.15f, kHit},
      {"seedHit", &game::FXManager::FXData::seedHit, [](auto& f, auto& p) { f.PlaySeedHit(p); }, 0.15f, kHit},
      {"skillCharge", &game::FXManager::FXData::skillCharge, [](auto& f, auto& p) { f.PlaySkill(p, 1.0f); }, 0.35f,
       kPuff},
      {"skillShockwave", &game::FXManager::FXData::skillShockwave,
       [](auto& f, auto& p) { f.PlaySkillShockwave(p, 1.0f); }, 0.25f, kPuff},
  };
  const std::filesystem::path dir = std::filesystem::path(ARK_BINARY_DIR) / "effects";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.play(*fx, at);
    game.StepSeconds(c.seconds);
    GameObject* copy = NewestCopy((fx->datas.*c.field).get());
    ASSERT_NE(copy, nullptr);
    const std::string shown = (dir / (std::string(c.name) + ".png")).string();
    const std::string bare = (dir / (std::string(c.name) + "_off.png")).string();
    ASSERT_TRUE(RenderSystem::Get()->DrawNow(error)) << error;
    ASSERT_TRUE(RenderSystem::Get()->WriteScreenshot(shown, error)) << error;
    copy->SetActive(false);
    ASSERT_TRUE(RenderSystem::Get()->DrawNow(error)) << error;
    ASSERT_TRUE(RenderSystem::Get()->WriteScreenshot(bare, error)) << error;
    auto a = Texture::LoadPNG(shown, error);
    auto b = Texture::LoadPNG(bare, error);
    ASSERT_TRUE(a && b) << error;
    const int changed = ChangedPixels(*a, *b);
    std::printf("%s: %d pixels\n", c.name, changed);
    EXPECT_GE(changed, c.minPixels);
    DestroyImmediate(copy);
  }
}

// Fifty effects alive at once, every kind among them, add fewer than ten draw calls to the frame:
// particles of all systems batch by shape, blend and alignment.
TEST(Effects, FiftyLiveEffectsAddFewerThanTenDrawCalls) {
  ContentFixture game;
  ASSERT_EQ(game.status(), 0) << game.error();
  ASSERT_TRUE(ContentFixture::PressStart());
  game.StepSeconds(3.0f);
  game::FXManager* fx = SceneFX();
  ASSERT_NE(fx, nullptr);
  const int bare = RenderSystem::Get()->CountFrame().drawCalls;
  const Vector3 at = game::IslandControl::Instance->transform()->position();
  const std::vector<std::function<void(const Vector3&)>> fire = {
      [&](auto& p) { fx->PlaySpawnGood(p, 1.0f); }, [&](auto& p) { fx->PlaySpawnEvil(p, 1.0f); },
      [&](auto& p) { fx->PlaySpawnGold(p, 1.0f); }, [&](auto& p) { fx->PlayAllyDead(p, 1.0f); },
      [&](auto& p) { fx->PlayEnemyDead(p, 1.0f); }, [&](auto& p) { fx->PlayAttackHit(p); },
      [&](auto& p) { fx->PlayEnemyAttackHit(p); },  [&](auto& p) { fx->PlayBananaHit(p); },
      [&](auto& p) { fx->PlaySeedHit(p); },         [&](auto& p) { fx->PlaySkill(p, 1.0f); },
      [&](auto& p) { fx->PlaySkillShockwave(p, 1.0f); },
  };
  for (int i = 0; i < 50; ++i)
    fire[i % fire.size()](at + Vector3{static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i / 7) - 3.0f});
  game.Step(6);  // every part of every effect has emitted

  int effects = 0, particles = 0;
  for (const GameObject* root : Runtime::Current()->activeScene()->GetRootGameObjects())
    for (const Named& f : kFields)
      if (root->name == (fx->datas.*f.field)->name) {
        ++effects;
        for (const ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>()) particles += ps->particleCount();
      }
  ASSERT_EQ(effects, 50);
  ASSERT_GT(particles, 50 * 5);
  EXPECT_LT(RenderSystem::Get()->CountFrame().drawCalls - bare, 10);
}
