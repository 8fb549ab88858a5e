// The species models against a low-end phone's triangle budget (every species' ally and enemy
// form, close and far, counted as the render system counts what it draws), the level-of-detail
// switch at the game camera's zooms, and the part merging under both.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <tuple>

#include "content/look/AnimalModels.h"
#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "content/look/World.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

using namespace platform;
using content::look::BuildSpeciesModel;
using content::look::SpeciesNames;
using content::look::Team;

namespace {

constexpr int kCloseBudget = 1000;
constexpr int kFarBudget = 300;

struct Drawn {
  int triangles, instances, lod;
};

Drawn Count(const LODGroup* lod) {
  const RenderStats& s = RenderSystem::Get()->CountFrame();
  return {s.triangles, s.instances, lod->currentLOD};
}

const char* SideName(Team t) { return t == Team::Ally ? "ally" : "enemy"; }

// The close model: the body's merged mesh and one mesh per limb below it.
struct CloseModel {
  int triangles = 0, renderers = 0;
};
CloseModel CloseModelOf(const GameObject* m) {
  CloseModel c;
  for (const MeshRenderer* r : m->transform()->Find("Body")->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    c.triangles += r->mesh->triangleCount();
    ++c.renderers;
  }
  return c;
}

std::set<std::tuple<int, int, int>> ColoursOf(const Mesh& mesh) {
  std::set<std::tuple<int, int, int>> out;
  for (const Vertex& v : mesh.vertices)
    out.insert({static_cast<int>(v.color.r * 255.0f + 0.5f), static_cast<int>(v.color.g * 255.0f + 0.5f),
                static_cast<int>(v.color.b * 255.0f + 0.5f)});
  return out;
}

class AnimalModels : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    camera = content::look::BuildCameraRig(27.0f, 52.0f, 60.0f);
  }
  Runtime rt;
  Camera* camera = nullptr;
};

}  // namespace

TEST_F(AnimalModels, EverySpeciesKeepsToTheBudgetCloseAndFar) {
  int closeSum = 0, farSum = 0;
  std::string table = "species    ally close/far  enemy close/far\n";
  for (const std::string& species : SpeciesNames()) {
    char row[96];
    std::snprintf(row, sizeof row, "%-9s", species.c_str());
    table += row;
    for (Team team : {Team::Ally, Team::Enemy}) {
      SCOPED_TRACE(species + " " + SideName(team));
      GameObject* m = BuildSpeciesModel(species, team);
      auto* lod = m->GetComponent<LODGroup>();
      ASSERT_NE(lod, nullptr);
      ASSERT_EQ(lod->lods.size(), 2u);
      lod->ForceLOD(0);
      const Drawn close = Count(lod);
      lod->ForceLOD(1);
      const Drawn far = Count(lod);
      EXPECT_LE(close.triangles, kCloseBudget);
      EXPECT_LE(far.triangles, kFarBudget);
      EXPECT_LT(far.triangles * 2, close.triangles);
      // The parts are merged: one renderer far, and close one for the body and one a limb.
      const CloseModel parts = CloseModelOf(m);
      EXPECT_EQ(close.instances, parts.renderers);
      EXPECT_EQ(close.triangles, parts.triangles);
      EXPECT_EQ(far.instances, 1);
      // The far model keeps the silhouette (legs, tails, necks and horns reach as far) and the
      // colour of the side's collar.
      const Mesh& closeMesh = *m->transform()->Find("Body")->GetComponent<MeshRenderer>()->mesh;
      const Mesh& farMesh = *m->transform()->Find("Far")->GetComponent<MeshRenderer>()->mesh;
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_GE(farMesh.bounds().size()[axis], 0.85f * closeMesh.bounds().size()[axis]) << "axis " << axis;
      const Color collar = team == Team::Ally ? content::look::palette::kAlly : content::look::palette::kEnemy;
      EXPECT_TRUE(ColoursOf(farMesh).count({static_cast<int>(collar.r * 255.0f + 0.5f),
                                             static_cast<int>(collar.g * 255.0f + 0.5f),
                                             static_cast<int>(collar.b * 255.0f + 0.5f)}));
      std::snprintf(row, sizeof row, "  %10d/%-4d", close.triangles, far.triangles);
      table += row;
      closeSum += close.triangles;
      farSum += far.triangles;
      DestroyImmediate(m);
    }
    table += "\n";
  }
  const int forms = static_cast<int>(SpeciesNames().size()) * 2;
  std::printf("%smean per animal: close %d, far %d; 200 animals: close %d, far %d\n", table.c_str(), closeSum / forms,
              farSum / forms, closeSum * 200 / forms, farSum * 200 / forms);
}

TEST_F(AnimalModels, TheFarModelShowsOnceTheCameraZoomsOut) {
  struct Case {
    float orthographicSize, scale;
    int lod;
  };
  // The layout's zooms and animal scales, and a play zoom, draw close models; a map-wide zoom or
  // smaller animals draw far ones.
  const Case cases[] = {{27.0f, 2.0f, 0}, {34.0f, 2.5f, 0}, {45.0f, 2.5f, 0}, {55.0f, 2.5f, 1}, {40.0f, 1.0f, 1}};
  for (const std::string& species : SpeciesNames()) {
    GameObject* tpl = BuildSpeciesModel(species, Team::Enemy);
    const CloseModel close = CloseModelOf(tpl);
    const int closeTriangles = close.triangles;
    const int farTriangles = tpl->transform()->Find("Far")->GetComponent<MeshRenderer>()->mesh->triangleCount();
    // A copy's group lists the copy's own renderers.
    GameObject* m = Instantiate(tpl);
    DestroyImmediate(tpl);
    auto* lod = m->GetComponent<LODGroup>();
    for (const Case& c : cases) {
      SCOPED_TRACE(species + " at size " + std::to_string(c.orthographicSize) + ", scale " + std::to_string(c.scale));
      camera->orthographicSize = c.orthographicSize;
      m->transform()->localScale(Vector3{c.scale});
      const Drawn d = Count(lod);
      EXPECT_EQ(d.lod, c.lod);
      EXPECT_EQ(d.instances, c.lod == 0 ? close.renderers : 1);
      EXPECT_EQ(d.triangles, c.lod == 0 ? closeTriangles : farTriangles);
    }
    // What an animal does with its model: the group off, every child but the first inactive.
    lod->enabled(false);
    m->transform()->Find("Far")->gameObject()->SetActive(false);
    const RenderStats& s = RenderSystem::Get()->CountFrame();
    EXPECT_EQ(s.instances, close.renderers) << species;
    EXPECT_EQ(s.triangles, closeTriangles) << species;
    DestroyImmediate(m);
  }
}

TEST_F(AnimalModels, ClipsMoveTheCloseAndTheFarModelAlike) {
  GameObject* m = BuildSpeciesModel("Fox", Team::Ally);
  auto* anim = m->AddComponent<Animator>();
  anim->controller = content::look::AnimalController();
  anim->Play("Move");
  anim->Advance(0.09f);  // a quarter of a hop: in the air
  const Transform* body = m->transform()->Find("Body");
  const Transform* far = m->transform()->Find("Far");
  EXPECT_GT(body->localPosition().y, 0.05f);
  EXPECT_FLOAT_EQ(far->localPosition().y, body->localPosition().y);
  EXPECT_FLOAT_EQ(far->localScale().y, body->localScale().y);
}

TEST(PartList, LeavesOutOnlyTrianglesInsideAnotherPart) {
  using content::look::Detail;
  using content::look::PartList;
  using content::look::Shape;
  auto merged = [](std::initializer_list<std::pair<Vector3, Vector3>> spheres) {
    PartList parts;
    for (const auto& [position, scale] : spheres)
      parts.Add("Ball", Shape::Sphere, Color{1.0f}, position, scale, Vector3{0.0f}, PartList::kBoth);
    return parts.Merge(Detail::Close, "Test")->triangleCount();
  };
  const int big = merged({{Vector3{0.0f}, Vector3{1.0f}}});
  const int small = merged({{Vector3{0.0f}, Vector3{0.3f}}});
  EXPECT_EQ(merged({{Vector3{0.0f}, Vector3{1.0f}}, {Vector3{0.1f, 0.0f, 0.0f}, Vector3{0.3f}}}), big);
  // Half in, half out: both lose the triangles inside the other, and keep the rest.
  const int bump = merged({{Vector3{0.0f}, Vector3{1.0f}}, {Vector3{0.5f, 0.0f, 0.0f}, Vector3{0.3f}}});
  EXPECT_GT(bump, big);
  EXPECT_LT(bump, big + small);
  // Faces that touch are not inside: two boxes side by side keep all twelve faces.
  PartList boxes;
  boxes.Add("A", Shape::Box, Color{1.0f}, Vector3{0.0f}, Vector3{1.0f}, Vector3{0.0f}, PartList::kBoth);
  boxes.Add("B", Shape::Box, Color{1.0f}, Vector3{1.0f, 0.0f, 0.0f}, Vector3{1.0f}, Vector3{0.0f}, PartList::kBoth);
  EXPECT_EQ(boxes.Merge(Detail::Close, "Boxes")->triangleCount(), 24);
  // Each level takes only its own parts.
  PartList levels;
  levels.Add("Near", Shape::Box, Color{1.0f}, Vector3{0.0f}, Vector3{1.0f}, Vector3{0.0f}, PartList::kClose);
  levels.Add("Away", Shape::Box, Color{1.0f}, Vector3{3.0f, 0.0f, 0.0f}, Vector3{1.0f}, Vector3{0.0f}, PartList::kFar);
  EXPECT_EQ(levels.Merge(Detail::Close, "Near")->bounds().center().x, 0.0f);
  EXPECT_EQ(levels.Merge(Detail::Far, "Away")->bounds().center().x, 3.0f);
}
