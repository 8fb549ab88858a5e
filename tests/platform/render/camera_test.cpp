// Camera maths (headless, exact for a given screen size), batching and the null backend's counts.
#include <gtest/gtest.h>

#include "content/look/AnimalModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/TrailRenderer.h"

using namespace platform;

namespace {

// The position and rotation are set before the Camera is added. Both orthographicSize and
// fieldOfView are filled in every time, so the flag alone decides the projection and a test can
// switch sizes later without touching the other value.
Camera* MakeCamera(bool ortho, const Vector3& pos, const Vector3& euler) {
  auto* go = GameObject::Create("Cam");
  go->tag = "MainCamera";
  go->transform()->position(pos);
  go->transform()->localRotation(math::Euler(euler));
  auto* c = go->AddComponent<Camera>();
  c->orthographic = ortho;
  c->orthographicSize = 5.0f;
  c->fieldOfView = 60.0f;
  return c;
}

// Compares each component by itself with an absolute tolerance, so a failure says which axis is
// off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Camera, OrthographicScreenPointsOfKnownPlaces) {
  Runtime rt;
  Screen::SetSize(100, 200);
  Camera* cam = MakeCamera(true, {0, 0, 0}, {0, 0, 0});
  // Size 5 shows y in [-5, 5] and, at aspect 0.5, x in [-2.5, 2.5].
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {50, 100, 10});
  // With 200 pixels for 10 units, one unit is 20 pixels on both axes: x = 50 + 2.5 * 20 = 100 and
  // y = 100 + 5 * 20 = 200. The origin is the lower left corner, and z is the distance in front of
  // the camera in world units.
  ExpectNear(cam->WorldToScreenPoint({2.5f, 5, 3}), {100, 200, 3});
  ExpectNear(cam->WorldToScreenPoint({-2.5f, -5, 1}), {0, 0, 1});
  // Behind the camera the depth is negative.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -4}).z, 0.0f);
  EXPECT_EQ(Camera::main(), cam);
}

// The screen point keeps the depth in z, which is what lets ScreenToWorldPoint undo the projection
// for orthographic and perspective cameras alike.
TEST(Camera, WorldToScreenRoundTripsUnderTwoScreenSizes) {
  struct Case {
    bool ortho;
    Vector3 pos, euler;
  };
  const Case cases[] = {{true, {0, 30, -40}, {52, 0, 0}},
                        {true, {5, 10, 3}, {40, 30, 0}},
                        {false, {0, 12, -20}, {35, 0, 0}},
                        {false, {24, 8, 2}, {20, -60, 5}}};
  const Vector3 points[] = {{0, 0, 0}, {3, 0, 7}, {-6, 1, 2}, {10, -1, 20}};
  for (auto size : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    Runtime rt;
    Screen::SetSize(size.first, size.second);
    for (const Case& c : cases) {
      // Cameras of earlier cases live on in the same Runtime with the same tag, so the checks go
      // through this pointer and not through Camera::main().
      Camera* cam = MakeCamera(c.ortho, c.pos, c.euler);
      for (const Vector3& p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        // The round trip is checked for points in front of the camera, so a new case that puts one
        // behind it stops here.
        ASSERT_GT(s.z, 0.0f);
        ExpectNear(cam->ScreenToWorldPoint(s), p);
        // The ray through that screen point passes through the world point.
        Ray ray = cam->ScreenPointToRay(s);
        Vector3 toP = p - ray.origin;
        // Projecting toP on the direction gives the parameter of the nearest point on the ray,
        // provided the direction has unit length. Comparing that point with p then measures how
        // far the ray misses it.
        float along = glm::dot(toP, ray.direction);
        ExpectNear(ray.GetPoint(along), p, 2e-3f);
      }
    }
  }
}

TEST(Camera, RenderingToATextureIsCountedHeadless) {
  Runtime rt;
  Camera* cam = MakeCamera(true, {0, 0, -10}, {0, 0, 0});
  cam->targetTexture = std::make_shared<RenderTexture>(64, 32);
  // The size comes from the target texture and not from the screen, hence the aspect 64 / 32 = 2.
  EXPECT_EQ(cam->pixelWidth(), 64);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->Render();
  cam->Render();
  EXPECT_EQ(cam->targetTexture->renderCount, 2);
}

TEST(RenderBatching, TwoHundredAnimalsDrawInFewCalls) {
  Runtime rt;
  Screen::SetSize(1080, 1920);
  // From (0, 40, -40), pitched down 45 degrees, the view centres on the origin. Size 40 at aspect
  // 1080 / 1920 shows 22.5 units to each side, enough for the columns out to x = 19. A wider grid
  // needs a larger size or the culled count stops being 0.
  Camera* cam = MakeCamera(true, {0, 40, -40}, {45, 0, 0});
  cam->orthographicSize = 40.0f;
  const auto& names = content::look::SpeciesNames();
  for (int i = 0; i < 200; ++i) {
    auto team = i % 2 ? content::look::Team::Enemy : content::look::Team::Ally;
    GameObject* m = content::look::BuildSpeciesModel(names[static_cast<size_t>(i) % names.size()], team);
    // Twenty columns, ten rows. The row uses whole-number division: i = 199 gives column 19 and
    // row 9, so x = 19 and z = 12.
    m->transform()->position({static_cast<float>(i % 20) * 2.0f - 19.0f, 0.0f, static_cast<float>(i / 20) * 3.0f - 15.0f});
  }
  rt.Step();
  const RenderStats& stats = RenderSystem::Get()->CountFrame();
  EXPECT_EQ(stats.instances, 200);  // every animal is drawn, each as one merged mesh of one level...
  EXPECT_LT(stats.drawCalls, 60);   // ...in a few instanced batches (one per species and side)
  EXPECT_EQ(stats.culled, 0);
}

TEST(RenderBatching, RenderersOutsideTheViewAreCulled) {
  Runtime rt;
  Screen::SetSize(100, 100);
  MakeCamera(true, {0, 0, -10}, {0, 0, 0});
  // Size 5 on a square screen shows x from -5 to 5. The box at 50 is so far out that its own
  // extent plays no part.
  for (float x : {0.0f, 50.0f}) {
    auto* go = GameObject::Create("Box");
    go->transform()->position({x, 0, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = meshes::UnitBox();
    r->sharedMaterial = Material::Make(Color{1, 0, 0, 1});
  }
  const RenderStats& stats = RenderSystem::Get()->CountFrame();
  EXPECT_EQ(stats.instances, 1);
  EXPECT_EQ(stats.culled, 1);
}

TEST(RenderBatching, InstanceMaterialsKeepTheirOwnColourAndTheBatch) {
  Runtime rt;
  auto shared = Material::Make(Color{1, 1, 1, 1});
  MeshRenderer* rs[2];
  for (int i = 0; i < 2; ++i) {
    auto* go = GameObject::Create("Box");
    rs[i] = go->AddComponent<MeshRenderer>();
    rs[i]->mesh = meshes::UnitBox();
    rs[i]->sharedMaterial = shared;
  }
  MakeCamera(true, {0, 0, -10}, {0, 0, 0});
  // material() gives this renderer a copy of its own and puts it into sharedMaterial, so the new
  // colour reaches neither the shared material nor rs[1].
  rs[0]->material()->color = Color{0, 1, 0, 1};
  EXPECT_EQ(shared->color, (Color{1, 1, 1, 1}));
  EXPECT_NE(rs[0]->sharedMaterial, shared);
  EXPECT_EQ(rs[1]->sharedMaterial, shared);
  // Colour travels per instance: still one batch.
  EXPECT_EQ(RenderSystem::Get()->CountFrame().drawCalls, 1);
}

TEST(LODGroup, PicksTheLevelByScreenHeightAndCanBeSwitchedOff) {
  Runtime rt;
  Camera* cam = MakeCamera(true, {0, 0, -10}, {0, 0, 0});
  auto* go = GameObject::Create("Tree");
  MeshRenderer* levels[2];
  for (int i = 0; i < 2; ++i) {
    auto* child = GameObject::Create(i == 0 ? "High" : "Low", go->transform());
    levels[i] = child->AddComponent<MeshRenderer>();
    // No material is assigned; the renderers count as instances all the same.
    levels[i]->mesh = meshes::UnitBox();
  }
  auto* lod = go->AddComponent<LODGroup>();
  lod->size = 2.0f;
  // Levels run from the most detailed down, with falling thresholds, each the least share of the
  // screen height at which that level is still used.
  lod->lods = {LOD{0.15f, {levels[0]}}, LOD{0.02f, {levels[1]}}};
  struct Case {
    float orthoSize;
    int expected;
    int instances;
  };
  // The share is size / (2 * orthoSize): 2 / 10 = 0.2 passes 0.15 and picks level 0, 2 / 80 =
  // 0.025 passes only 0.02 and picks level 1, and 2 / 200 = 0.01 passes neither, so currentLOD is
  // -1 and nothing is drawn.
  for (Case c : {Case{5.0f, 0, 1}, Case{40.0f, 1, 1}, Case{100.0f, -1, 0}}) {
    cam->orthographicSize = c.orthoSize;
    // The level is chosen while the frame is counted, so currentLOD must be read after this call.
    const RenderStats& s = RenderSystem::Get()->CountFrame();
    EXPECT_EQ(lod->currentLOD, c.expected) << "size " << c.orthoSize;
    EXPECT_EQ(s.instances, c.instances) << "size " << c.orthoSize;
  }
  lod->enabled(false);
  // The camera still has size 100, where the group drew nothing. Switched off, it no longer holds
  // back either renderer, so both levels draw.
  EXPECT_EQ(RenderSystem::Get()->CountFrame().instances, 2);
}

TEST(ParticleSystem, BurstsRateLifetimeAndStop) {
  Runtime rt;
  auto* go = GameObject::Create("Fx");
  auto* ps = go->AddComponent<ParticleSystem>();
  // The settings are made while the system is stopped, so Play() starts with the burst at time 0
  // and the rate as given.
  ps->Stop(true);
  ps->loop = false;
  ps->duration = 1.0f;
  ps->rateOverTime = 10.0f;
  ps->bursts = {{0.0f, 25}};
  ps->startLifetime = 0.5f;
  ps->gravityModifier = 1.0f;
  ps->Play();
  ps->Simulate(0.1f);
  // 25 from the burst plus 10 per second * 0.1 s = 1.
  EXPECT_EQ(ps->particleCount(), 26);  // the burst and one by rate
  // Particle 0 is compared with itself after the next step, which works because none has died by
  // 0.2 s.
  const float y0 = ps->particles()[0].velocity.y;
  ps->Simulate(0.1f);
  EXPECT_LT(ps->particles()[0].velocity.y, y0);  // gravity pulls down
  // This brings the time to 0.7 s. At 10 per second and 0.5 s of life, about 5 particles by rate
  // are alive at once, well below the limit of 10.
  for (int i = 0; i < 5; ++i) ps->Simulate(0.1f);
  // The burst's particles have lived their 0.5 s; rate keeps adding a few.
  EXPECT_LT(ps->particleCount(), 10);
  // Without the argument the living particles stay and run out their time; the 1.0 s that follows
  // is twice their lifetime.
  ps->Stop();
  for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(Texture, PngRoundTripAndClearErrors) {
  // Width and height differ and the two marked pixels sit in opposite corners, so swapped axes or
  // flipped rows would show. The channels are 0 or 1, the ends of the range, so they can be
  // compared exactly after the file's rounding.
  Texture t(3, 2);
  t.SetPixel(0, 0, Color{1, 0, 0, 1});
  t.SetPixel(2, 1, Color{0, 0, 1, 1});
  const std::string path = std::string(ARK_BINARY_DIR) + "/texture_roundtrip.png";
  std::string error;
  ASSERT_TRUE(t.WritePNG(path, error)) << error;
  auto back = Texture::LoadPNG(path, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(back->GetPixel(2, 1), (Color{0, 0, 1, 1}));
  // An existing file that is no PNG gives null and a message, not an exception.
  EXPECT_FALSE(Texture::LoadPNG(std::string(ARK_SOURCE_DIR) + "/CMakeLists.txt", error));
  EXPECT_NE(error.find("not a readable PNG"), std::string::npos);
  EXPECT_FALSE(Texture::WritePNG("/nonexistent-dir/x.png", 3, 2, t.pixels(), error));
}

TEST(TrailRenderer, PointsExpireAfterTheirTimeAndLinesGoToWorldSpace) {
  Runtime rt;
  auto* go = GameObject::Create("Boat");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  // Each step of 0.2 exceeds minVertexDistance, so every frame adds a point.
  for (int i = 0; i < 60; ++i) {  // one second, moving 0.2 a frame
    go->transform()->position({0.2f * static_cast<float>(i), 0, 0});
    rt.Step();
  }
  // Only the last half second of points is left, oldest first.
  ASSERT_FALSE(trail->points().empty());
  // 0.5 s at 60 frames a second is 30 points; one either way is allowed for the point just at its
  // expiry.
  EXPECT_LE(trail->points().size(), 31u);
  EXPECT_GE(trail->points().size(), 29u);
  EXPECT_LT(trail->points().front().position.x, trail->points().back().position.x);
  trail->emitting = false;
  // 40 frames are about 0.67 s, longer than the 0.5 s that the last point may live.
  rt.StepFrames(40);
  EXPECT_TRUE(trail->points().empty());

  auto* lineGo = GameObject::Create("Line");
  lineGo->transform()->position({10, 0, 0});
  auto* line = lineGo->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->positions = {{0, 0, 0}, {1, 0, 0}};
  // The object stands at x = 10, so the local point 1 becomes 11; in world space the same list is
  // returned as it is.
  EXPECT_EQ(line->WorldPositions()[1], (Vector3{11, 0, 0}));
  line->useWorldSpace = true;
  EXPECT_EQ(line->WorldPositions()[1], (Vector3{1, 0, 0}));
}

// Renderers switched off, destroyed, switched back on in the same frame, or on objects that
// are deactivated: each counted once while it draws and never after it went.
TEST(RenderBatching, RenderersThatComeAndGoAreDrawnOnceWhileTheyAreOn) {
  Runtime rt;
  Screen::SetSize(100, 100);
  MakeCamera(true, {0, 0, -10}, {0, 0, 0});
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 6; ++i) {
    auto* go = GameObject::Create("Box" + std::to_string(i));
    // The boxes stand at x = -3 to 2, inside the visible -5 to 5, so culling cannot change the
    // counts below.
    go->transform()->position({static_cast<float>(i) - 3.0f, 0, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = meshes::UnitBox();
    // Six separate materials with equal settings still share one batch.
    r->sharedMaterial = Material::Make(Color{1, 0, 0, 1});
    boxes.push_back(r);
  }
  auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  rt.Step();
  RenderSystem* rs = RenderSystem::Get();
  EXPECT_EQ(rs->CountFrame().instances, 6);
  // lastStats() holds the result of the CountFrame() just before, so these two lines must stay in
  // this order.
  EXPECT_EQ(rs->lastStats().drawCalls, 2);  // the boxes' batch and the sprite's

  Destroy(boxes[1]->gameObject());
  DestroyImmediate(boxes[4]);
  boxes[2]->enabled(false);
  // Off and on again within one frame must leave the box listed once, neither lost nor doubled.
  boxes[2]->enabled(true);
  boxes[3]->gameObject()->SetActive(false);
  sprite->enabled(false);
  // Of six, box 4 is gone at once and box 3 is inactive, which leaves 0, 1, 2 and 5.
  EXPECT_EQ(rs->CountFrame().instances, 4);  // box 1 draws until the end of the frame
  rt.Step();
  EXPECT_EQ(rs->CountFrame().instances, 3);
  EXPECT_EQ(rs->lastStats().drawCalls, 1);

  boxes[3]->gameObject()->SetActive(true);
  sprite->enabled(true);
  boxes[0]->enabled(false);
  rt.Step();
  // Box 3 is back and box 0 is off, so 2, 3 and 5 draw; the sprite adds its own call again.
  EXPECT_EQ(rs->CountFrame().instances, 3);
  EXPECT_EQ(rs->lastStats().drawCalls, 2);
}
