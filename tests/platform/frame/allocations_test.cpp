// A frame that repeats the last one allocates nothing: the runtime's phases with systems
// registered, and the render system gathering a herd of animals, see-through boxes, a trail and
// a line for the camera. Every heap allocation of this program is counted (it has its own
// operator new).
#include <gtest/gtest.h>


#include "content/look/AnimalModels.h"
#include "content/look/World.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/CountingAllocator.h"

using counting::g_allocations;

using namespace platform;

namespace {
struct Ticker : Component {
  float value = 0.0f;
  void Update() override { value += 1.0f; }
  void FixedUpdate() override { value += 0.5f; }
};

template <class Fn>
long AllocationsOf(Fn fn) {
  const long before = g_allocations;
  fn();
  return g_allocations - before;
}
}  // namespace

TEST(FrameAllocations, RuntimeStepWithSystemsAllocatesNothingOnceWarm) {
  Runtime rt;
  AnimationSystem::Get();  // a registered system: every phase visits it
  for (int i = 0; i < 50; ++i) GameObject::Create("T")->AddComponent<Ticker>();
  rt.StepFrames(3);
  EXPECT_EQ(AllocationsOf([&] { rt.StepFrames(5, 1.0f / 30.0f); }), 0);
}
TEST(FrameAllocations, GatheringAnUnchangedHerdAllocatesNothing) {
  Runtime rt;
  Screen::SetSize(1080, 1920);
  content::look::BuildSun();
  content::look::BuildCameraRig(22.0f, 52.0f, 80.0f);
  const auto& names = content::look::SpeciesNames();
  for (int i = 0; i < 20; ++i) {
    GameObject* m = content::look::BuildSpeciesModel(names[static_cast<size_t>(i) % names.size()],
                                                     i % 2 ? content::look::Team::Enemy : content::look::Team::Ally);
    m->transform()->position({static_cast<float>(i % 5) * 2.2f - 5.0f, 0.0f, static_cast<float>(i / 5) * 2.0f - 4.0f});
    if (i % 2) m->AddComponent<Animator>()->controller = content::look::AnimalController();
  }
  // A wake behind one animal and a line from another, both drawn as ribbons.
  GameObject* boat = GameObject::Create("Boat");
  boat->AddComponent<TrailRenderer>()->time = 100.0f;
  for (int i = 0; i < 10; ++i) {
    boat->transform()->position({static_cast<float>(i) * 0.5f, 0.0f, 0.0f});
    rt.Step();
  }
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->positions = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
  // Two see-through boxes, as a fading animal's parts are.
  for (float x : {-1.0f, 1.0f}) {
    GameObject* glass = GameObject::Create("Glass");
    glass->transform()->position({x, 1.0f, 0.0f});
    auto* mr = glass->AddComponent<MeshRenderer>();
    mr->mesh = meshes::Box();
    mr->material(Material::Make(Color{1.0f, 1.0f, 1.0f, 0.5f}, Shading::Lit));
    mr->material()->transparent = true;
  }
  RenderSystem* render = RenderSystem::Get();
  rt.StepFrames(2);
  // The first gathers grow the batch lists and the spare batches they recycle into.
  render->CountFrame();
  render->CountFrame();
  ASSERT_GT(render->lastStats().instances, 0);
  const int drawCalls = render->lastStats().drawCalls;
  EXPECT_EQ(AllocationsOf([&] { render->CountFrame(); }), 0);
  EXPECT_EQ(render->lastStats().drawCalls, drawCalls);
}

TEST(FrameAllocations, AnUnchangedCanvasWithAPictureAndTextAllocatesNothing) {
  Runtime rt;
  Screen::SetSize(540, 960);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* panel = GameObject::Create("Panel", canvas->transform());
  panel->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 120.0f});
  panel->AddComponent<Image>();
  auto* label = GameObject::Create("Label", panel->transform());
  label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 100.0f});
  auto* text = label->AddComponent<Text>();
  text->text = "Gold <b>120</b> and a line long enough to wrap once";
  UISystem::Get();
  RenderSystem* render = RenderSystem::Get();
  rt.StepFrames(3);
  render->CountFrame();
  render->CountFrame();
  ASSERT_GT(render->lastStats().uiBatches, 0);
  EXPECT_EQ(AllocationsOf([&] {
              rt.Step();
              render->CountFrame();
            }),
            0);
  // What is kept is what was drawn last: a new text, size or box draws anew.
  auto drawn = [&] {
    UIDrawList list;
    UISystem::Get()->LayoutAll();
    UISystem::Get()->Draw(list);
    std::vector<Vector2> corners;
    for (const UIVertex& v : list.vertices) corners.push_back(v.position);
    return corners;
  };
  const auto before = drawn();
  text->text = "Gold 7";
  const auto shorter = drawn();
  EXPECT_LT(shorter.size(), before.size());
  text->fontSize = 24.0f;
  const auto smaller = drawn();
  ASSERT_EQ(smaller.size(), shorter.size());
  EXPECT_NE(smaller, shorter);
  // Too narrow for one line: drawn as a text laid out afresh in that box is.
  label->GetComponent<RectTransform>()->sizeDelta = {40.0f, 100.0f};
  auto* fresh = GameObject::Create("Fresh", panel->transform());
  fresh->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 100.0f});
  auto* freshText = fresh->AddComponent<Text>();
  freshText->text = text->text;
  freshText->fontSize = text->fontSize;
  const auto both = drawn();
  const size_t n = both.size() - smaller.size();  // the fresh text's corners, drawn last
  ASSERT_GT(n, 0u);
  ASSERT_LE(n, smaller.size());
  const size_t image = smaller.size() - n;
  const std::vector<Vector2> kept(both.begin() + static_cast<long>(image), both.begin() + static_cast<long>(image + n));
  const std::vector<Vector2> laidAfresh(both.end() - static_cast<long>(n), both.end());
  EXPECT_EQ(kept, laidAfresh);
}
