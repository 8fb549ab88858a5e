// An obstacle that carves only when stationary: nothing cut while its object moves, carved
// where it stands once it has rested long enough, and lifted again as soon as it moves.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshObstacle.h"

using namespace platform;

TEST(NavMeshObstacleTest, CarvesOnlyOnceItHasStoodStill) {
  constexpr float kFrame = 1.0f / 60.0f;
  Runtime rt;
  auto* post = GameObject::Create("Post");
  post->transform()->position({30, 0, 0});
  auto* obstacle = post->AddComponent<NavMeshObstacle>(
      NavMeshObstacleDef{.radius = 2.0f, .carveOnlyStationary = true, .carvingTimeToStationary = 0.5f});
  Vector3 hit;
  // Moving every frame: never carved, wherever it is.
  for (int i = 0; i < 60; ++i) {
    post->transform()->position({30.0f + 0.05f * static_cast<float>(i), 0, 0});
    rt.Step(kFrame);
    ASSERT_FALSE(obstacle->isCarving()) << "frame " << i;
  }
  EXPECT_TRUE(NavMesh::SamplePosition(post->transform()->position(), 0.5f, hit));
  // At rest: not before half a second, then carved where it stands.
  rt.StepFrames(27, kFrame);
  EXPECT_FALSE(obstacle->isCarving());
  rt.StepFrames(6, kFrame);
  EXPECT_TRUE(obstacle->isCarving());
  EXPECT_FALSE(NavMesh::SamplePosition(post->transform()->position(), 0.5f, hit));
  // One move lifts the carve at once.
  post->transform()->position({40, 0, 0});
  rt.Step(kFrame);
  EXPECT_FALSE(obstacle->isCarving());
  EXPECT_TRUE(NavMesh::SamplePosition({40, 0, 0}, 0.5f, hit));
  EXPECT_TRUE(NavMesh::SamplePosition({33, 0, 0}, 0.5f, hit));
}
