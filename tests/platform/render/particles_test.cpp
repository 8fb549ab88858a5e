// Particle shapes, alignment, scaling with the object and batching across systems.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace {

// A still system with `n` particles of a fixed size at the object's position.
ParticleSystem* Still(const char* name, const Vector3& at, int n = 1) {
  auto* go = GameObject::Create(name);
  go->transform()->position(at);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Stop(true);
  ps->rateOverTime = 0.0f;
  ps->shape = EmitShape::Point;
  ps->startSpeed = 0.0f;
  ps->startSize = 2.0f;
  ps->startLifetime = 10.0f;
  ps->startColor = ps->startColor2 = Color{1.0f, 1.0f, 0.0f, 1.0f};
  ps->Play();
  ps->Emit(n);
  return ps;
}

Camera* LookingAlongZ(float orthographicSize) {
  auto* go = GameObject::Create("Cam");
  go->tag = "MainCamera";
  go->transform()->position({0.0f, 0.0f, -10.0f});
  auto* c = go->AddComponent<Camera>();
  c->orthographicSize = orthographicSize;
  return c;
}

}  // namespace

TEST(ParticleSystem, ShapesAreSharedTexturesWithTheirOwnCoverage) {
  EXPECT_EQ(ParticleSystem::LookTexture(ParticleLook::SoftDot), nullptr);  // drawn without a texture
  struct Case {
    ParticleLook look;
    float centre, band, corner;  // alpha at the middle, at 0.78 of the half-size, at a corner
  };
  for (const Case& c : {Case{ParticleLook::Disc, 1, 1, 0}, Case{ParticleLook::Ring, 0, 1, 0},
                        Case{ParticleLook::Star, 1, 0, 0}, Case{ParticleLook::Chip, 1, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.look));
    const Texture* t = ParticleSystem::LookTexture(c.look);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, ParticleSystem::LookTexture(c.look));
    const int h = t->width() / 2;
    // The band point lies on a diagonal, where the star has no ray and the chip's corner is cut.
    const int d = static_cast<int>(h + 0.78f * h * 0.7071f);
    EXPECT_NEAR(t->GetPixel(h, h).a, c.centre, 0.05f);
    EXPECT_NEAR(t->GetPixel(d, d).a, c.band, 0.05f);
    EXPECT_NEAR(t->GetPixel(0, 0).a, c.corner, 0.05f);
  }
}

TEST(ParticleSystem, SizesAndSpeedsFollowTheObjectsScaleWhenAsked) {
  Runtime rt;
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow);
    auto* ps = Still("Fx", Vector3{0.0f}, 0);
    ps->transform()->localScale(Vector3{3.0f});
    ps->scaleWithTransform = follow;
    ps->startSpeed = 2.0f;
    ps->Emit(4);
    const float k = follow ? 3.0f : 1.0f;
    for (const Particle& p : ps->particles()) {
      EXPECT_FLOAT_EQ(p.size, 2.0f * k);
      EXPECT_NEAR(glm::length(p.velocity), 2.0f * k, 1e-4f);
    }
  }
}

// Fifty systems in the same look, blend and alignment are one draw call; each other shape, blend
// or alignment adds one, however many systems use it.
TEST(ParticleSystem, SystemsOfOneLookBlendAndAlignmentDrawAsOneBatch) {
  Runtime rt;
  LookingAlongZ(5.0f);
  const int bare = RenderSystem::Get()->CountFrame().drawCalls;
  auto add = [](int n, ParticleLook look, bool additive, ParticleAlignment alignment) {
    for (int i = 0; i < n; ++i) {
      auto* ps = Still("Fx", Vector3{static_cast<float>(i % 5) - 2.0f, 0.0f, 0.0f}, 3);
      ps->look = look;
      ps->additive = additive;
      ps->alignment = alignment;
    }
  };
  add(50, ParticleLook::Star, true, ParticleAlignment::Billboard);
  EXPECT_EQ(RenderSystem::Get()->CountFrame().drawCalls, bare + 1);
  add(50, ParticleLook::Star, false, ParticleAlignment::Billboard);
  add(50, ParticleLook::Ring, false, ParticleAlignment::Ground);
  add(50, ParticleLook::Ring, false, ParticleAlignment::Billboard);
  add(50, ParticleLook::SoftDot, false, ParticleAlignment::Billboard);
  EXPECT_EQ(RenderSystem::Get()->CountFrame().drawCalls, bare + 5);
}

// Drawn for real: a billboard faces a camera looking along the ground, a ground-aligned quad is
// edge-on to it and leaves nothing, alpha over lifetime at zero hides a billboard, and a quad
// inside a box shows only when drawn nearer the camera.
TEST(ParticleSystem, GroundAlignedQuadsLieFlatAndAlphaOverLifetimeFades) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  struct Case {
    const char* name;
    ParticleAlignment alignment;
    bool faded;
    bool boxed;
    float towardCamera;
    bool visible;
  };
  for (const Case& c : {Case{"billboard", ParticleAlignment::Billboard, false, false, 0.0f, true},
                        Case{"ground", ParticleAlignment::Ground, false, false, 0.0f, false},
                        Case{"faded", ParticleAlignment::Billboard, true, false, 0.0f, false},
                        Case{"inside a box", ParticleAlignment::Billboard, false, true, 0.0f, false},
                        Case{"inside, drawn nearer", ParticleAlignment::Billboard, false, true, 1.5f, true}}) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    std::string why;
    if (!RenderSystem::Get()->EnableGL(why)) GTEST_SKIP() << "no GL context: " << why;
    Camera* cam = LookingAlongZ(2.0f);
    cam->backgroundColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
    cam->targetTexture = std::make_shared<RenderTexture>(32, 32);
    auto* ps = Still("Fx", Vector3{0.0f});
    ps->look = ParticleLook::Disc;
    ps->alignment = c.alignment;
    if (c.faded) ps->alphaOverLifetime = AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    ps->towardCamera = c.towardCamera;
    if (c.boxed) {  // a dark box around the particle, a unit each way
      auto* box = GameObject::Create("Box");
      box->transform()->localScale(Vector3{2.0f});
      auto* r = box->AddComponent<MeshRenderer>();
      r->mesh = meshes::UnitBox();
      r->sharedMaterial = Material::Make(Color{0.0f, 0.0f, 0.2f, 1.0f}, Shading::Unlit);
    }
    cam->Render();
    const float r = cam->targetTexture->texture()->GetPixel(16, 16).r;
    if (c.visible) EXPECT_GT(r, 0.8f);
    else EXPECT_LT(r, 0.05f);
  }
}
