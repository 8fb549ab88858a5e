// The ring of fence posts: its figures by scale and offset, the rebuild after growth, the
// fall-off edges switched after their wait, and the snapshot.
#include <gtest/gtest.h>

#include <cmath>

#include "content/islands/Fence.h"
#include "island_fixture.h"
#include "islands/IslandFence.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/BoxCollider.h"

using namespace game;
using island_test::IslandScene;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

namespace {

// A fence node at `at` on its own, wired to `island` (or to none), before it starts.
IslandFence* BareFence(IslandBase* island, float offset, const Vector3& at) {
  GameObject* node = GameObject::Create("Fence");
  node->transform()->position(at);
  auto* fence = node->AddComponent<IslandFence>();
  // A null island is allowed here: the unwired row of the figures test relies on it to get a fence
  // that builds nothing.
  fence->island = island;
  fence->fence_offset = offset;
  return fence;
}

// Measures in the ground plane and leaves height out, so a post at the wrong height still passes a
// distance check. Where height matters it is checked separately.
float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Counts posts whose edge object is switched on. The edge is each post's first child, so a post
// without children would break the count. activeSelf reads the edge's own flag, whatever the state
// of its parents.
int ActiveEdges(IslandFence* fence) {
  int n = 0;
  Transform* t = fence->transform();
  for (int i = 0; i < t->childCount(); ++i) n += t->GetChild(i)->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

}  // namespace

// The expected figures follow one rule. With o = offset x scale, the radius is (o + 10) x scale /
// 2, the posts stand at 1 + o + radius, and there are 12 per unit of radius, cut to a whole
// number. For scale 0.5 and offset -1.2: o = -0.6, radius 9.4 x 0.5 / 2 = 2.35, distance 1 - 0.6 +
// 2.35 = 2.75, and 28.2 gives 28 posts.
TEST(FenceRingTest, FiguresByScaleAndOffset) {
  struct Case {
    float scale, offset;
    bool wired;
    float radius;
    int posts;
    float distance;
  };
  const Case cases[] = {
      {1.0f, 0.0f, true, 5.0f, 60, 6.0f},
      {2.0f, 0.0f, true, 10.0f, 120, 11.0f},
      // The offset is taken times the scale: 0.5 x 2 = 1 -> radius (1 + 10) x 2 / 2, at 1 + 1 + 11.
      {2.0f, 0.5f, true, 11.0f, 132, 13.0f},
      {0.5f, -1.2f, true, 2.35f, 28, 2.75f},
      {1.0f, 0.0f, false, 0.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    IslandScene s;
    // Away from the origin and off zero height, so a ring built around the world's centre instead
    // of the node would fail.
    const Vector3 at{30.0f, 0.5f, -12.0f};
    IslandPiece* piece = s.Piece(content::kEmptyIslandTemplate, {-40, 0, 0});
    piece->IslandScale = c.scale;
    IslandFence* fence = BareFence(c.wired ? piece : nullptr, c.offset, at);
    s.rt.Step();
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " offset " << c.offset << " wired " << c.wired);

    EXPECT_FLOAT_EQ(fence->radius, c.radius);
    EXPECT_EQ(fence->pieceCount, c.posts);
    Transform* node = fence->transform();
    // An assertion rather than an expectation, because the loop below indexes the children up to
    // this count.
    ASSERT_EQ(node->childCount(), c.posts);
    if (!c.wired) {
      EXPECT_EQ(fence->_islandScale, 0.0f);
      continue;
    }
    EXPECT_FLOAT_EQ(fence->fOffset, c.offset);
    // fence_offset is overwritten with the scaled value while fOffset keeps the figure as it was
    // set. A start that scaled fence_offset twice would show up here.
    EXPECT_FLOAT_EQ(fence->fence_offset, c.offset * c.scale);
    // The node carries the island's scale, while the distances below are world distances. At scale
    // 2 and offset 0.5 a post 13 away in the world is 6.5 away in the node's own units.
    EXPECT_EQ(node->localScale(), Vector3(c.scale));
    for (int i = 0; i < c.posts; ++i) {
      Transform* post = node->GetChild(i);
      const Vector3 p = post->position();
      EXPECT_NEAR(FlatDistance(p, at), c.distance, 1e-3f) << "post " << i;
      EXPECT_NEAR(p.y, at.y, 1e-4f);
      // Post i stands (360 / count) x i degrees round from the node's forward, facing out.
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(c.posts);
      // Sine goes with x and cosine with z because angle 0 points along +z. In a ring of 60, post
      // 0 is straight ahead and post 15, a quarter turn on, lies along +x.
      EXPECT_NEAR(p.x - at.x, std::sin(a) * c.distance, 1e-3f) << "post " << i;
      EXPECT_NEAR(p.z - at.z, std::cos(a) * c.distance, 1e-3f) << "post " << i;
      auto* box = post->gameObject()->GetComponent<platform::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger());
      EXPECT_EQ(post->GetChild(0)->gameObject()->tag, "FallOff");
    }
    EXPECT_EQ(ActiveEdges(fence), 0) << "edges stay off while the islands roam";
  }
}

TEST(FenceRingTest, MainIslandRingWidensWithTheIslandAndIsRebuiltForItsNewSize) {
  IslandScene s;
  // With an absorb size of 1 the whole relative size of a piece is added: 1 + 1.04 / 1 x 1 = 2.04.
  s.flow->smallIslandAbsorbSize = 1.0f;
  IslandFence* fence = s.island->_islandFence.get();
  ASSERT_NE(fence, nullptr);
  fence->fence_offset = 0.0f;  // the figures of a scene offset of 0
  s.rt.Step();
  ASSERT_EQ(fence->pieceCount, 60);
  Transform* node = fence->transform();
  Transform* first = node->GetChild(0);
  const Vector3 centre = node->position();
  EXPECT_NEAR(FlatDistance(first->position(), centre), 6.0f, 1e-3f);

  // Absorbing a piece a little larger than the island grows it to 2.04; the old ring is
  // stretched along.
  IslandPiece* piece = s.Piece(content::kEmptyIslandTemplate, {30, 0, 0});
  piece->IslandScale = 1.04f;
  s.island->GetIsland(piece);
  // Ten seconds of frames, since the visible scale eases toward its target and has to settle
  // before the figures are compared.
  s.rt.StepFrames(600);
  ASSERT_NEAR(s.island->IslandScale, 2.04f, 1e-3f);
  EXPECT_EQ(node->childCount(), 60);
  // The 60 old posts are children of the scaled node, so their distance grows from 6 to 6 x 2.04 =
  // 12.24 without a rebuild.
  EXPECT_NEAR(FlatDistance(first->position(), node->position()), 12.24f, 0.01f);

  fence->RebuildFence();
  // The rebuild waits about two seconds, or 120 frames. The checks sit at 115 and 125 frames to
  // leave a few frames of slack on either side.
  s.rt.StepFrames(115);  // 1.92 s
  EXPECT_EQ(node->childCount(), 60) << "the old ring stands until the wait is over";
  s.rt.StepFrames(10);
  // Radius 10.2: 122 posts at 11.2.
  EXPECT_EQ(fence->pieceCount, 122);
  // The rebuild takes the island's present scale as its new basis: (0 + 10) x 2.04 / 2 gives
  // radius 10.2, and 12 x 10.2 = 122.4 gives 122 posts.
  EXPECT_FLOAT_EQ(fence->_islandScale, s.island->IslandScale);
  ASSERT_EQ(node->childCount(), 122);
  for (int i = 0; i < node->childCount(); ++i)
    EXPECT_NEAR(FlatDistance(node->GetChild(i)->position(), node->position()), 11.2f, 0.01f) << "post " << i;
}

TEST(FenceRingTest, EdgesSwitchAfterTheirWaitAndANewRingComesWithThemOff) {
  IslandScene s;
  s.rt.Step();
  IslandFence* fence = s.island->_islandFence.get();
  ASSERT_NE(fence, nullptr);
  // Two seconds are 120 frames, so the edges are still off after 115 and on after 125.
  fence->OnToggleFallOff(true, 2.0f);
  s.rt.StepFrames(115);
  EXPECT_EQ(ActiveEdges(fence), 0);
  s.rt.StepFrames(10);
  EXPECT_EQ(ActiveEdges(fence), fence->pieceCount);

  // Half a second is 30 frames, so 35 are enough to see the edges off again.
  fence->OnToggleFallOff(false, 0.5f);
  s.rt.StepFrames(35);
  EXPECT_EQ(ActiveEdges(fence), 0);

  // With a wait of zero the edges are on after a single frame. They must be on before the rebuild,
  // or the last check would pass without proving anything.
  fence->OnToggleFallOff(true, 0.0f);
  s.rt.Step();
  ASSERT_EQ(ActiveEdges(fence), fence->pieceCount);
  fence->RebuildFence();
  s.rt.StepFrames(125);
  EXPECT_EQ(fence->transform()->childCount(), fence->pieceCount);
  // The edge state is not carried over to the new posts. Code that rebuilds during a phase with
  // active edges has to switch them on again afterwards.
  EXPECT_EQ(ActiveEdges(fence), 0);
}

TEST(FenceRingTest, SnapshotNamesTheIslandAndTheFigures) {
  IslandScene s(2.0f);
  // Set before the first step, because the start works out the figures from it: 0.5 x 2 = 1,
  // radius (1 + 10) x 2 / 2 = 11, and 12 x 11 = 132 posts.
  s.island->_islandFence->fence_offset = 0.5f;
  s.rt.Step();
  platform::Json out;
  s.island->_islandFence->WriteState(out);
  EXPECT_EQ(out["island"], platform::PathOf(s.island));
  EXPECT_FLOAT_EQ(out["radius"].get<float>(), 11.0f);
  EXPECT_FLOAT_EQ(out["fence_offset"].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(out["fOffset"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(out["_islandScale"].get<float>(), 2.0f);
  EXPECT_EQ(out["pieceCount"].get<int>(), 132);
}
