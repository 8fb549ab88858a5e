// The OpenGL backend through an offscreen context: what a camera draws lands in the read-back
// pixels. Skipped when this machine cannot make a GL context at all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/core/Math.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

using namespace platform;

namespace {
// Without a display SDL is asked for its offscreen driver; the last argument 0 keeps a driver
// already chosen in the environment. It does not skip by itself: GTEST_SKIP returns from the
// function it stands in, so each test must call it on false, with the reason from `why`.
bool EnableGLOrSkip(std::string& why) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return RenderSystem::Get()->EnableGL(why);
}

// Looks along +z from z = -10 and shows 4 units of height, centred on the origin.
Camera* TopCamera(const Color& background) {
  auto* go = GameObject::Create("Cam");
  go->tag = "MainCamera";
  go->transform()->position({0, 0, -10});
  auto* c = go->AddComponent<Camera>();
  c->orthographicSize = 2.0f;
  c->backgroundColor = background;
  return c;
}
}  // namespace

TEST(GLBackend, CameraDrawsIntoItsTargetTexture) {
  Runtime rt;
  std::string why;
  if (!EnableGLOrSkip(why)) GTEST_SKIP() << "no GL context: " << why;
  Camera* cam = TopCamera(Color{0, 0, 1, 1});
  cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
  auto* box = GameObject::Create("Box");
  auto* r = box->AddComponent<MeshRenderer>();
  r->mesh = meshes::UnitBox();
  // Unlit, so the red arrives unshaded and the thresholds below do not depend on any light.
  r->sharedMaterial = Material::Make(Color{1, 0, 0, 1}, Shading::Unlit);
  cam->Render();
  const Texture& t = *cam->targetTexture->texture();
  // 64 pixels for 4 units make 16 per unit, so the box covers pixels 24 to 40 around the centre
  // and the corner shows only background.
  Color centre = t.GetPixel(32, 32), corner = t.GetPixel(1, 1);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.b, 0.1f);
  EXPECT_GT(corner.b, 0.9f);  // the background colour
  EXPECT_EQ(cam->targetTexture->renderCount, 1);
}

TEST(GLBackend, FrameWithUIIsReadBackTopRowFirst) {
  Runtime rt;
  Screen::SetSize(80, 120);
  std::string why;
  if (!EnableGLOrSkip(why)) GTEST_SKIP() << "no GL context: " << why;
  TopCamera(Color{0, 0, 0, 1});
  auto* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  auto* bar = GameObject::Create("TopBar", canvasGo->transform());
  auto* rt2 = bar->AddComponent<RectTransform>();
  // The anchors stretch the bar along the whole top edge, and the pivot at y = 1 makes its height
  // extend downwards from there.
  rt2->anchorMin = {0, 1};
  rt2->anchorMax = {1, 1};
  rt2->pivot = {0.5f, 1.0f};
  rt2->sizeDelta = {0, 400};  // a white bar over the top of the screen
  bar->AddComponent<Image>()->color = Color{1, 1, 1, 1};
  rt.Step();
  std::string error;
  ASSERT_TRUE(RenderSystem::Get()->DrawNow(error)) << error;
  const std::string path = std::string(ARK_BINARY_DIR) + "/gl_frame.png";
  // The screenshot is written after DrawNow() has drawn the frame, so the PNG holds the canvas as
  // well as the camera's picture.
  ASSERT_TRUE(RenderSystem::Get()->WriteScreenshot(path, error)) << error;
  auto png = Texture::LoadPNG(path, error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->width(), 80);
  EXPECT_EQ(png->height(), 120);
  EXPECT_GT(png->GetPixel(40, 2).g, 0.9f);     // row 0 is the top: the white bar
  EXPECT_LT(png->GetPixel(40, 117).g, 0.1f);   // the bottom stays black
}

TEST(GLBackend, ShadowsDarkenAndParticlesBrighten) {
  Runtime rt;
  std::string why;
  if (!EnableGLOrSkip(why)) GTEST_SKIP() << "no GL context: " << why;
  // Looking straight down at grey ground.
  auto* camGo = GameObject::Create("Cam");
  camGo->transform()->position({0, 10, 0});
  // Pitching by 90 degrees turns the view from +z to -y, with world x still running to the right
  // in the picture.
  camGo->transform()->localRotation(math::Euler(90, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 4.0f;
  cam->backgroundColor = Color{0.5f, 0.5f, 0.5f, 1};
  cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
  auto* shadowGo = GameObject::Create("Shadow");
  shadowGo->transform()->position({-2, 0, 0});
  auto* shadow = shadowGo->AddComponent<BlobShadow>();
  shadow->radius = 1.0f;
  RenderSettings::shadowStrength() = 0.8f;
  auto* fxGo = GameObject::Create("Fx");
  fxGo->transform()->position({2, 1, 0});
  auto* fx = fxGo->AddComponent<ParticleSystem>();
  fx->Stop(true);
  fx->shape = EmitShape::Point;
  // With no speed, no rate and a point shape, the one particle from Emit(1) stays exactly at the
  // object, where the pixel check expects it.
  fx->startSpeed = 0.0f;
  fx->startSize = 2.0f;
  // Red is the channel read below, and yellow has it at 1, above the grey's 0.5.
  fx->startColor = Color{1, 1, 0, 1};
  fx->rateOverTime = 0.0f;
  fx->Play();
  fx->Emit(1);
  cam->Render();
  const Texture& t = *cam->targetTexture->texture();
  const float grey = 0.5f;
  // 64 pixels for 8 units make 8 per unit: the shadow at x = -2 lies at 32 - 16 = 16, and the
  // particle at x = 2 lies at 32 + 16 = 48, covering 40 to 56.
  EXPECT_LT(t.GetPixel(16, 32).r, grey - 0.2f);  // under the shadow's centre
  EXPECT_GT(t.GetPixel(48, 32).r, grey + 0.2f);  // inside the yellow particle
  EXPECT_NEAR(t.GetPixel(32, 5).r, grey, 0.02f); // untouched background
}
