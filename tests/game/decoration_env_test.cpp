// Island decorations: a piece dressed from the library within its size budget and spaced apart,
// the hand-over onto the main island, and the shipped library's templates.
#include <gtest/gtest.h>

#include "content/look/Decorations.h"
#include "content/look/ModelKit.h"
#include "island_fixture.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/render/Renderer.h"

using namespace game;
using island_test::IslandScene;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

namespace {

// A library of templates whose meshes' half-diagonals are the given sizes (cubes), each with
// one sub-part.
GameObject* Library(std::initializer_list<float> sizes) {
  GameObject* lib = GameObject::Create("Library");
  lib->SetActive(false);
  int i = 0;
  for (float s : sizes) {
    GameObject* deco = GameObject::Create("Deco" + std::to_string(i++), lib->transform());
    deco->transform()->localScale(Vector3(0.5f));
    GameObject* part = GameObject::Create("Part", deco->transform());
    part->transform()->localPosition({0.0f, 0.0f, 0.3f});
    part->AddComponent<platform::MeshRenderer>()->mesh = platform::meshes::Box(Vector3(2.0f * s / std::sqrt(3.0f)));
  }
  return lib;
}

// A bare piece: the piece component with its decoration group, at `pos`. The library is handed
// to the flow manager only after the piece has started, so only the explicit call dresses it.
struct DecoScene : IslandScene {
  IslandPiece* Piece(const Vector3& pos, float scale) {
    GameObject* go = GameObject::Create("Piece");
    go->transform()->position(pos);
    auto* piece = go->AddComponent<IslandPiece>();
    piece->IslandScale = scale;
    piece->envGroup = GameObject::Create("EnvGroup", go->transform())->transform();
    return piece;
  }
  IslandPiece* Dressed(GameObject* library, const Vector3& pos, float scale) {
    IslandPiece* piece = Piece(pos, scale);
    flow->envGroup = nullptr;
    rt.Step();
    flow->envGroup = library;
    piece->GenEnvironment();
    return piece;
  }
};

std::vector<Transform*> Children(const Transform* t) {
  std::vector<Transform*> out;
  for (Transform* c : t->children())
    if (c) out.push_back(c);
  return out;
}

float Flat(const Vector3& a, const Vector3& b) { return platform::math::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

}  // namespace

TEST(DecorationGenTest, TheBudgetDecidesHowManyCopies) {
  struct Case {
    float scale;
    float size;
    int expected;
    const char* why;
  };
  const Case cases[] = {
      {0.5f, 0.2f, 0, "below scale 0.6 a piece gets nothing"},
      {0.6f, 1.04f, 2, "budget 2.1 takes two of 1.04"},
      {0.6f, 1.06f, 1, "but only one of 1.06"},
      {1.0f, 1.2f, 2, "3.5 -> 2.3 -> 1.1, then nothing fits"},
      {1.0f, 0.22f, 14, "stops under 0.5, though 0.42 would take one more"},
      {1.0f, 0.01f, 50, "never under 0.5: stops at the 50th pick"},
      {1.0f, 4.0f, 0, "larger than the budget: 50 picks, none placed"},
  };
  for (const Case& c : cases) {
    DecoScene s;
    platform::Random::InitState(7);
    IslandPiece* piece = s.Dressed(Library({c.size}), {30, 0, 0}, c.scale);
    EXPECT_EQ(piece->envGroup->childCount(), c.expected) << c.why;
  }
}

TEST(DecorationGenTest, PicksThatDoNotFitStillCountTowardTheFifty) {
  // Half the picks are too large; the small ones never exhaust the budget, so the 50 picks
  // alone end the loop with fewer than 50 copies.
  DecoScene s;
  platform::Random::InitState(11);
  IslandPiece* piece = s.Dressed(Library({0.01f, 9.0f}), {30, 0, 0}, 1.0f);
  EXPECT_GT(piece->envGroup->childCount(), 10);
  EXPECT_LT(piece->envGroup->childCount(), 40);
}

TEST(DecorationGenTest, CopiesLieFlatOnThePieceTurnedScaledAndCarving) {
  DecoScene s;
  platform::Random::InitState(3);
  const Vector3 centre{40, 0, -12};
  IslandPiece* piece = s.Dressed(Library({1.2f}), centre, 1.0f);
  ASSERT_EQ(piece->envGroup->childCount(), 2);
  const platform::Quaternion turned = platform::math::Euler(-90.0f, 0.0f, 0.0f);
  for (Transform* t : Children(piece->envGroup.get())) {
    EXPECT_EQ(t->position().y, 0.0f);
    EXPECT_LE(Flat(t->position(), centre), 4.5f + 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), turned)), 1.0f, 1e-5f);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-6f) << "the template's own 0.5, times 3";
    auto* obstacle = t->GetComponent<platform::NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->shape(), platform::NavMeshObstacleShape::Box);
    EXPECT_TRUE(obstacle->carving());
    EXPECT_TRUE(obstacle->def().carveOnlyStationary) << "islands move; carving follows only at rest";
    EXPECT_NEAR(obstacle->size().x, 0.1f * 1.2f * 0.25f, 1e-6f);
  }
}

TEST(DecorationGenTest, DecorationsStandFourApartUnlessTheDrawsRunOut) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    DecoScene s;
    platform::Random::InitState(seed);
    // Budget 7 on a disc of radius 9: five copies, with plenty of room.
    IslandPiece* piece = s.Dressed(Library({1.2f}), {50, 0, 50}, 2.0f);
    const std::vector<Transform*> decos = Children(piece->envGroup.get());
    ASSERT_EQ(decos.size(), 5u);
    for (size_t i = 0; i < decos.size(); ++i)
      for (size_t j = i + 1; j < decos.size(); ++j)
        EXPECT_GE(platform::math::Distance(decos[i]->position(), decos[j]->position()), 4.0f) << "seed " << seed;
  }
  // Fifty copies cannot all keep apart on a disc of radius 4.5; the last draw is taken as it is.
  DecoScene s;
  IslandPiece* crowded = s.Dressed(Library({0.01f}), {50, 0, 50}, 1.0f);
  EXPECT_EQ(crowded->envGroup->childCount(), 50);
}

TEST(DecorationGenTest, SpacingTestSkipsTheRootAndAllowsExactlyFour) {
  DecoScene s;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  a->transform()->position({4, 0, 0});
  const std::vector<Transform*> envs{root->transform(), a->transform()};
  EXPECT_TRUE(IslandPiece::CheckEnvDistance({0, 0, 0}, envs, root->transform())) << "4 away, root at the point";
  EXPECT_FALSE(IslandPiece::CheckEnvDistance({0.01f, 0, 0}, envs, root->transform()));
  EXPECT_FALSE(IslandPiece::CheckEnvDistance({0, 0, 0}, envs, nullptr)) << "the root counts when not excepted";
  EXPECT_TRUE(IslandPiece::CheckEnvDistance({0, 0, 0}, {}, nullptr));
}

// ---- hand-over ----

namespace {
// The main island at `at`, and a dressed piece of scale 1 with two decorations far from it.
struct TransferScene : DecoScene {
  IslandPiece* piece = nullptr;
  Transform* dest = nullptr;
  explicit TransferScene(const Vector3& at = {0, 0, 0}) {
    platform::Random::InitState(5);
    island->transform()->position(at);
    piece = Dressed(Library({1.2f}), {60, 0, 0}, 1.0f);
    dest = island->environmentGroup.get();
  }
  int ActiveOnPiece() const {
    int n = 0;
    for (Transform* t : Children(piece->envGroup.get())) n += t->gameObject()->activeSelf();
    return n;
  }
};
}  // namespace

TEST(DecorationTransferTest, DecorationsHideThenReappearAroundTheMainIsland) {
  TransferScene s({10, 0, -6});
  const std::vector<Transform*> decos = Children(s.piece->envGroup.get());
  ASSERT_EQ(decos.size(), 2u);
  s.piece->GetEnvironment(s.dest, 0.15f);
  EXPECT_EQ(s.ActiveOnPiece(), 0) << "hidden at once";
  s.rt.StepFrames(6);
  EXPECT_EQ(s.dest->childCount(), 0) << "still waiting";
  s.rt.StepFrames(6);
  ASSERT_EQ(s.dest->childCount(), 2);
  EXPECT_EQ(s.piece->envGroup->childCount(), 0);
  for (Transform* t : decos) {
    EXPECT_EQ(t->parent(), s.dest);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->position().y, 0.0f);
    EXPECT_LE(Flat(t->position(), {10, 0, -6}), 5.25f + 1e-4f);
  }
}

TEST(DecorationTransferTest, CandidatesAreDrawnAroundTheMainIslandWhateverTheDestination) {
  TransferScene s({-20, 0, 8});
  Transform* elsewhere = GameObject::Create("Elsewhere")->transform();
  elsewhere->position({100, 0, 100});
  s.piece->GetEnvironment(elsewhere, 0.1f);
  s.rt.StepFrames(10);
  ASSERT_EQ(elsewhere->childCount(), 2);
  for (Transform* t : Children(elsewhere)) EXPECT_LE(Flat(t->position(), {-20, 0, 8}), 5.25f + 1e-4f);
}

TEST(DecorationTransferTest, ACrowdedMainIslandDestroysTheFirstMisfitAndStopsThere) {
  TransferScene s;
  // Markers 2 apart over the whole disc of radius 5.25: no spot is 4 from all of them.
  for (int x = -8; x <= 8; x += 2)
    for (int z = -8; z <= 8; z += 2)
      GameObject::Create("Marker", s.dest)->transform()->position({static_cast<float>(x), 0, static_cast<float>(z)});
  const int markers = s.dest->childCount();
  const std::vector<Transform*> decos = Children(s.piece->envGroup.get());
  ASSERT_EQ(decos.size(), 2u);
  const platform::Ref<Transform> first(decos[0]), second(decos[1]);
  s.piece->GetEnvironment(s.dest, 0.1f);
  s.rt.StepFrames(10);
  EXPECT_FALSE(first) << "destroyed";
  ASSERT_TRUE(second);
  EXPECT_EQ(second->parent(), s.piece->envGroup.get()) << "left on the piece";
  EXPECT_FALSE(second->gameObject()->activeSelf()) << "and left hidden";
  EXPECT_EQ(s.dest->childCount(), markers);
}

TEST(DecorationTransferTest, ASecondHandOverDuringTheWaitMovesNothingMore) {
  TransferScene s;
  s.piece->GetEnvironment(s.dest, 0.3f);
  s.rt.StepFrames(6);
  s.piece->GetEnvironment(s.dest, 0.3f);  // the decorations are still on the piece, hidden
  s.rt.StepFrames(14);                      // the first has placed them
  ASSERT_EQ(s.dest->childCount(), 2);
  std::vector<Vector3> placed;
  for (Transform* t : Children(s.dest)) placed.push_back(t->position());
  s.rt.StepFrames(12);  // the second finishes its wait with nothing left
  ASSERT_EQ(s.dest->childCount(), 2);
  for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(s.dest->GetChild(static_cast<int>(i))->position(), placed[i]);
  EXPECT_EQ(s.piece->envGroup->childCount(), 0);
}

// ---- the shipped library ----

TEST(DecorationLibraryTest, TemplatesStandUprightOnTheGroundAndFitTwoToFourOnAPiece) {
  DecoScene s;
  GameObject* library = content::look::BuildDecorationLibrary(nullptr);
  EXPECT_FALSE(library->activeSelf());
  ASSERT_GE(library->transform()->childCount(), 5);
  for (Transform* tmpl : Children(library->transform())) {
    SCOPED_TRACE(tmpl->gameObject()->name);
    auto* r = tmpl->gameObject()->GetComponentInChildren<platform::MeshRenderer>(true);
    ASSERT_TRUE(r && r->mesh);
    const platform::Bounds mesh = r->mesh->bounds();
    const float size = glm::length(mesh.extents());
    EXPECT_GE(size, 0.85f - 1e-4f);
    EXPECT_LE(size, 1.75f);
    // Posed as an island poses its copies: the model keeps its own height upward, its base
    // just above the water line, its footprint centred on the spot.
    GameObject* copy = platform::Instantiate(tmpl->gameObject(), Vector3{7, 0, 3}, platform::kQuaternionIdentity);
    copy->transform()->localRotation(platform::math::Euler(-90.0f, 0.0f, 0.0f));
    copy->transform()->localScale(copy->transform()->localScale() * 3.0f);
    const platform::Bounds world = content::look::ModelBounds(copy);
    EXPECT_NEAR(world.size().y, mesh.size().y, 1e-3f) << "upright, at the size it was made";
    EXPECT_NEAR(world.min.y, 0.2f, 1e-3f);
    EXPECT_NEAR(world.center().x, 7.0f, 1e-3f);
    EXPECT_NEAR(world.center().z, 3.0f, 1e-3f);
  }
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    platform::Random::InitState(seed);
    IslandPiece* piece = s.Dressed(library, {30.0f * static_cast<float>(seed), 0, 0}, 1.0f);
    EXPECT_GE(piece->envGroup->childCount(), 2) << "seed " << seed;
    EXPECT_LE(piece->envGroup->childCount(), 4) << "seed " << seed;
  }
}
