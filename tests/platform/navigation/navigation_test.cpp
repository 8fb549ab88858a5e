// Agents and carving obstacles on the real Recast/Detour mesh, stepped frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {
// Waits in these tests are counted in steps of this length, so StepFrames(300, kFrame) is five
// simulated seconds however fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// Height is left out on purpose: an agent may stand at y = 1.5 while its destination has y = 0 and
// still count as arrived.
float DistanceXZ(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

GameObject* Walker(const Vector3& at, const NavMeshAgentDef& def = {}) {
  auto* go = GameObject::Create("Walker");
  // Placed before the agent is added, so the component first sees the object at its real starting
  // point.
  go->transform()->position(at);
  go->AddComponent<NavMeshAgent>(def);
  return go;
}

// A wall across the straight line from (-10, 0, 0) to (10, 0, 0).
GameObject* Wall() {
  auto* go = GameObject::Create("Wall");
  // Centred on the origin, this covers x from -1 to 1 and z from -6 to 6. The footprint checks
  // with 1.0f and 6.0f rely on these half sizes, so change them together.
  go->AddComponent<NavMeshObstacle>(NavMeshObstacleDef{.shape = NavMeshObstacleShape::Box, .size = {2, 2, 12}});
  return go;
}

// What a walk is judged by afterwards: how far it strayed from the X axis and whether it ever cut
// through the footprint of Wall().
struct Track {
  float maxAbsZ = 0.0f;
  bool enteredWall = false;
};

// Steps until the agent stands still near its destination (or the time is up).
Track WalkAndTrack(Runtime& rt, GameObject* walker, float seconds) {
  Track t;
  // Runs the whole time given, about 600 frames for 10 seconds, with no early exit; a longer time
  // only adds frames of standing still.
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    rt.Step(kFrame);
    const Vector3 p = walker->transform()->position();
    t.maxAbsZ = std::max(t.maxAbsZ, std::fabs(p.z));
    // Tests the agent's centre against the bare box, with no margin for its radius. It is sampled
    // after each step, and one hit marks the whole walk.
    if (std::fabs(p.x) < 1.0f && std::fabs(p.z) < 6.0f) t.enteredWall = true;
  }
  return t;
}
}  // namespace

TEST(NavMeshTest, BuiltOncePerProcessAndKeptAcrossRuntimesAndLoads) {
  ASSERT_TRUE(NavMesh::EnsureBuilt());
  // Later checks compare with this count rather than with 1, because other tests in the same
  // process may have built the mesh already.
  const int builds = NavMesh::buildCount();
  EXPECT_GE(builds, 1);
  {
    Runtime rt;
    // The builder runs on each load, so the reload below makes a second walker. A count of 1 after
    // it means the first one was removed, not that none was added.
    SceneManager::SetSceneBuilder([] { Walker({0, 0, 0}); });
    SceneManager::LoadFirstScene();
    rt.Step(kFrame);
    EXPECT_EQ(rt.GetSystem<NavigationWorld>()->agentCount(), 1);
    SceneManager::ReloadActiveScene();
    rt.Step(kFrame);
    EXPECT_EQ(rt.GetSystem<NavigationWorld>()->agentCount(), 1) << "the old scene's agent left with its object";
  }
  // The inner scope has ended the first runtime by now, so this one starts alone and must find the
  // same mesh still there.
  Runtime again;
  Walker({1, 0, 1});
  again.Step(kFrame);
  EXPECT_EQ(NavMesh::buildCount(), builds);

  // The default square reaches far enough for the widest map and no further.
  Vector3 hit;
  // This point is near a corner of the square, far out on both axes. Together with the miss at x =
  // 230 it brackets where the edge may lie.
  EXPECT_TRUE(NavMesh::SamplePosition({190, 0, -190}, 1.0f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition({230, 0, 0}, 1.0f, hit));
}

TEST(NavMeshAgentTest, ReachesDestinationWithinStoppingDistanceKeepingItsHeight) {
  struct Case {
    float stoppingDistance;
    Vector3 target;
  };
  // The two targets lie in opposite directions, so turning is tested both ways, and each case gets
  // its own Runtime so that no agent is left over from the other.
  for (const Case& c : {Case{0.0f, {10, 0, 5}}, Case{2.0f, {-12, 0, 3}}}) {
    SCOPED_TRACE(c.stoppingDistance);
    Runtime rt;
    auto* walker = Walker({0, 1.5f, 0}, NavMeshAgentDef{.speed = 5.0f, .stoppingDistance = c.stoppingDistance});
    auto* agent = walker->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(c.target));
    // Half a second is well inside the walk: the nearer target is about 11.2 away, more than two
    // seconds at speed 5.
    rt.StepFrames(30, kFrame);
    EXPECT_GT(glm::length(agent->velocity()), 2.0f) << "walking";
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const Vector3 forward = walker->transform()->forward();
    // The agent starts at x = z = 0 and the target has y = 0, so the target itself serves as the
    // direction. A dot product of 0.9 allows about 26 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(Vector3(forward.x, 0, forward.z)), glm::normalize(c.target)), 0.9f)
        << "turned to face its motion";
    rt.StepFrames(300, kFrame);
    const Vector3 p = walker->transform()->position();
    EXPECT_LE(DistanceXZ(p, c.target), c.stoppingDistance + 0.15f);
    // With a stopping distance of 2 the agent must end between 0.8 and 2.15 from the target. With
    // 0 this lower bound is 0 and the line above does the work.
    EXPECT_GE(DistanceXZ(p, c.target), c.stoppingDistance * 0.4f) << "stops short instead of walking on";
    EXPECT_FLOAT_EQ(p.y, 1.5f) << "height comes from the object";
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    // The destination stays the point that was asked for, even when the agent stops short of it.
    EXPECT_EQ(agent->destination(), c.target);
  }
}

// Game code sets destinations every frame: a point that creeps along (behind a wall here) is
// followed to where it stops, round the wall, and an agent that is there stays put.
TEST(NavMeshAgentTest, DestinationSetEveryFrameIsFollowedRoundAWallAndThenStoodAt) {
  Runtime rt;
  Wall();
  // Obstacles carve during a step, so the wall is in the mesh before the walker asks for its first
  // path.
  rt.Step(kFrame);
  auto* walker = Walker({-10, 0, 0}, NavMeshAgentDef{.speed = 6.0f, .acceleration = 20.0f});
  auto* agent = walker->GetComponent<NavMeshAgent>();
  Track track;
  int onCourse = 0;
  for (int i = 0; i < 600; ++i) {
    // Rises from 0 to 1 over the first 300 frames and then stays at 1, so z creeps from -3 to 3
    // and the second half sends the very same point again and again.
    const float t = std::min(1.0f, static_cast<float>(i) / 300.0f);
    const Vector3 destination{10, 0, -3.0f + 6.0f * t};  // 0.02 a frame
    agent->SetDestination(destination);
    rt.Step(kFrame);
    // Frames without a complete path are passed over, such as those after arrival; onCourse counts
    // the rest.
    if (agent->hasPath() && agent->pathStatus() == NavMeshPathStatus::PathComplete) {
      const std::vector<Vector3> corners = agent->pathCorners();
      ASSERT_FALSE(corners.empty());
      // The tolerance is half of one frame's shift of 0.02, so a path that still ended at the
      // previous frame's point would fail.
      EXPECT_LT(DistanceXZ(corners.back(), destination), 0.01f) << "the path ends where it was sent, frame " << i;
      ++onCourse;
    }
    const Vector3 p = walker->transform()->position();
    track.maxAbsZ = std::max(track.maxAbsZ, std::fabs(p.z));
    // The same footprint test as in WalkAndTrack, repeated here because the destination has to be
    // set inside the loop.
    if (std::fabs(p.x) < 1.0f && std::fabs(p.z) < 6.0f) track.enteredWall = true;
  }
  // Without this the path checks in the loop could pass by never having run.
  EXPECT_GT(onCourse, 100);
  EXPECT_FALSE(track.enteredWall);
  EXPECT_GT(track.maxAbsZ, 6.0f) << "walked round the end of the wall";
  const Vector3 end = walker->transform()->position();
  EXPECT_LT(DistanceXZ(end, {10, 0, 3}), 0.2f);
  // The same destination was still being set on the last frames, so this also shows that repeating
  // it does not start a new path for an agent that is there.
  EXPECT_FALSE(agent->hasPath()) << "arrived";
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);

  // Now a jump of the destination: a fresh path, back round the wall.
  agent->SetDestination({-10, 0, 2});
  // The result replaces the old track, so nothing recorded on the way out counts for the way back.
  track = WalkAndTrack(rt, walker, 10.0f);
  EXPECT_FALSE(track.enteredWall);
  EXPECT_LT(DistanceXZ(walker->transform()->position(), {-10, 0, 2}), 0.2f);
}

TEST(NavMeshAgentTest, PathsAroundCarvingBoxAndStraightOnceItIsOff) {
  Runtime rt;
  auto* wall = Wall();
  rt.Step(kFrame);
  EXPECT_TRUE(wall->GetComponent<NavMeshObstacle>()->isCarving());

  std::vector<Vector3> corners;
  // Asks the mesh directly, without an agent, so a failure here points to the carving and not to
  // the walking.
  EXPECT_EQ(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, corners), NavMeshPathStatus::PathComplete);
  // A straight path has just two corners, its start and its end; a third means a bend.
  EXPECT_GT(corners.size(), 2u) << "bends around the wall";

  auto* walker = Walker({-10, 0, 0}, NavMeshAgentDef{.speed = 6.0f, .acceleration = 20.0f});
  auto* agent = walker->GetComponent<NavMeshAgent>();
  agent->SetDestination({10, 0, 0});
  Track around = WalkAndTrack(rt, walker, 10.0f);
  EXPECT_FALSE(around.enteredWall);
  EXPECT_GT(around.maxAbsZ, 6.0f) << "walked round the end of the wall";
  EXPECT_LT(DistanceXZ(walker->transform()->position(), {10, 0, 0}), 0.2f);

  // Off: the area is walkable again and the way back is straight.
  wall->GetComponent<NavMeshObstacle>()->enabled(false);
  // The area is freed in a step, so a query made before this one could still see the wall.
  rt.Step(kFrame);
  EXPECT_EQ(NavMesh::CalculatePath({10, 0, 0}, {-10, 0, 0}, corners), NavMeshPathStatus::PathComplete);
  EXPECT_EQ(corners.size(), 2u);
  agent->SetDestination({-10, 0, 0});
  Track straight = WalkAndTrack(rt, walker, 8.0f);
  // The agent sets out within 0.2 of the line's end, so a bound of 0.3 leaves hardly any room for
  // a detour.
  EXPECT_LT(straight.maxAbsZ, 0.3f);
  EXPECT_LT(DistanceXZ(walker->transform()->position(), {-10, 0, 0}), 0.2f);

  // Destroying a carving obstacle frees its area as well.
  auto* other = Wall();
  rt.Step(kFrame);
  // The comma operator runs the query first and then reads the size it left in corners.
  EXPECT_GT((NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, corners), corners.size()), 2u);
  Destroy(other);
  // Destroy gets two frames to take effect, both for the object and for its carve, before the mesh
  // is asked again.
  rt.StepFrames(2, kFrame);
  NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, corners);
  EXPECT_EQ(corners.size(), 2u);
}

TEST(NavMeshObstacleTest, RotatedBoxAndMovedCylinderCarveWhereTheyAre) {
  Runtime rt;
  // A long box turned a quarter turn lies along X and so no longer blocks the X-line.
  auto* wall = Wall();
  // The 2 x 12 footprint becomes 12 along X and 2 along Z. Moved to z = 4 it covers x from -6 to 6
  // and z from 3 to 5, clear of the line z = 0.
  wall->transform()->rotation(glm::angleAxis(glm::radians(90.0f), kVectorUp));
  wall->transform()->position({0, 0, 4});
  rt.Step(kFrame);
  std::vector<Vector3> corners;
  EXPECT_EQ(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, corners), NavMeshPathStatus::PathComplete);
  for (const Vector3& c : corners) EXPECT_LT(c.z, 2.4f) << "never goes round the box, which starts at z = 2.5";
  // This line runs straight through the turned box at x = 0, so a path has to swing out past one
  // of its ends.
  NavMesh::CalculatePath({0, 0, -2}, {0, 0, 10}, corners);
  EXPECT_GT(corners.size(), 2u) << "it blocks the Z-line instead";

  auto* post = GameObject::Create("Post");
  post->transform()->position({30, 0, 0});
  // No shape is named, so this also exercises the default one, sized here by its radius alone.
  post->AddComponent<NavMeshObstacle>(NavMeshObstacleDef{.radius = 2.0f});
  rt.Step(kFrame);
  Vector3 hit;
  // The search range of 0.5 is much smaller than the radius of 2, so no walkable point at the rim
  // can be found from the centre.
  EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, 0.5f, hit)) << "carved";
  // A move of 10 is more than twice the radius, so the old and new holes do not overlap and each
  // can be tested alone. One step must both free the first and carve the second.
  post->transform()->position({40, 0, 0});
  rt.Step(kFrame);
  EXPECT_TRUE(NavMesh::SamplePosition({30, 0, 0}, 0.5f, hit)) << "the old place is free";
  EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, 0.5f, hit));
}

TEST(NavMeshAgentTest, HaltAndResume) {
  Runtime rt;
  auto* walker = Walker({0, 0, 0});
  auto* agent = walker->GetComponent<NavMeshAgent>();
  agent->SetDestination({15, 0, 0});
  rt.StepFrames(60, kFrame);
  agent->isStopped(true);
  // A second to brake in. The position is read only after it, so the stopping distance does not
  // count as movement while halted.
  rt.StepFrames(60, kFrame);
  const float heldAt = walker->transform()->position().x;
  EXPECT_GT(heldAt, 2.0f);
  // Still well short of 15, so the agent stands because it was halted and not because it arrived.
  EXPECT_LT(heldAt, 10.0f);
  rt.StepFrames(60, kFrame);
  EXPECT_NEAR(walker->transform()->position().x, heldAt, 1e-3f) << "halted";
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  // The destination is not set again: it has to survive the halt for the walk to go on.
  agent->isStopped(false);
  rt.StepFrames(300, kFrame);
  EXPECT_LT(DistanceXZ(walker->transform()->position(), {15, 0, 0}), 0.2f) << "resumed";
}

TEST(NavMeshAgentTest, SwitchedOffHandsTheObjectToPhysicsAndBack) {
  Runtime rt;
  auto* ground = GameObject::Create("Ground");
  ground->transform()->position({0, -0.5f, 0});
  // One unit thick and centred at y = -0.5, so its top lies at y = 0, level with the destinations.
  ground->AddComponent<BoxCollider>(BoxColliderDef{.size = {60, 1, 60}});
  auto* animal = GameObject::Create("Animal");
  animal->transform()->position({0, 1, 0});
  animal->AddComponent<CapsuleCollider>();
  // With rotation frozen the capsule cannot tip over when it is pushed later on.
  auto* rb = animal->AddComponent<Rigidbody>(RigidbodyDef{.constraints = RigidbodyConstraints::FreezeRotation});
  auto* agent = animal->AddComponent<NavMeshAgent>();
  agent->SetDestination({6, 0, 0});
  rt.StepFrames(240, kFrame);
  EXPECT_LT(DistanceXZ(animal->transform()->position(), {6, 0, 0}), 0.2f);
  EXPECT_NEAR(animal->transform()->position().y, 1.0f, 0.05f) << "physics keeps it on the ground";

  // Off: a push moves it where physics says; the agent no longer pins it.
  agent->enabled(false);
  // The push is along Z, across the earlier walk along X, so movement in z can only come from
  // physics.
  rb->AddForce({0, 0, 8}, ForceMode::VelocityChange);
  rt.StepFrames(30, kFrame);
  const Vector3 pushed = animal->transform()->position();
  EXPECT_GT(pushed.z, 1.0f);

  // On again: it starts where the object is now and walks from there.
  agent->enabled(true);
  // No step lies between switching on and this check: the agent must take over the object's
  // position at once, not on the next frame.
  EXPECT_LT(DistanceXZ(agent->nextPosition(), animal->transform()->position()), 0.05f);
  EXPECT_FALSE(agent->hasPath()) << "switching on starts without a path";
  // Clears what is left of the push, so it does not work against the walk back.
  rb->velocity({0, 0, 0});
  agent->SetDestination({0, 0, 0});
  rt.StepFrames(300, kFrame);
  EXPECT_LT(DistanceXZ(animal->transform()->position(), {0, 0, 0}), 0.3f);
}

TEST(NavMeshAgentTest, FollowsAMovingParentAndWarps) {
  Runtime rt;
  auto* island = GameObject::Create("Island");
  auto* walker = Walker({2, 1, 0});
  walker->transform()->SetParent(island->transform());
  auto* agent = walker->GetComponent<NavMeshAgent>();
  rt.Step(kFrame);
  for (int i = 0; i < 60; ++i) {
    // The island moves 6 units in all and the walker has no destination, so any change of its
    // local position would be the agent holding it back or pulling it away.
    island->transform()->position(island->transform()->position() + Vector3(0.1f, 0, 0));
    rt.Step(kFrame);
  }
  EXPECT_NEAR(walker->transform()->localPosition().x, 2.0f, 0.05f) << "carried along with its island";
  // The agent's own idea of its place must move with the parent too, or its next walk would start
  // from where the island used to be.
  EXPECT_LT(DistanceXZ(agent->nextPosition(), walker->transform()->position()), 1e-3f);

  EXPECT_TRUE(agent->Warp({-20, 0, 20}));
  // Checked without a step: Warp moves the object itself before it returns.
  EXPECT_LT(DistanceXZ(walker->transform()->position(), {-20, 0, 20}), 1e-3f);
  EXPECT_FALSE(agent->Warp({500, 0, 0})) << "off the mesh";
}

TEST(NavMeshAgentTest, CopiesOfATemplateWalkAndCarve) {
  Runtime rt;
  GameObject* tpl = Templates::Create("Walker");
  tpl->AddComponent<NavMeshAgent>(NavMeshAgentDef{.speed = 4.0f});
  GameObject* postTpl = Templates::Create("Post");
  postTpl->AddComponent<NavMeshObstacle>(NavMeshObstacleDef{.radius = 1.0f});
  GameObject* walker = Instantiate(tpl, Vector3(-5, 0, 0), kQuaternionIdentity);
  GameObject* post = Instantiate(postTpl, Vector3(20, 0, 0), kQuaternionIdentity);
  rt.Step(kFrame);
  EXPECT_TRUE(post->GetComponent<NavMeshObstacle>()->isCarving());
  // The template holds the same component but must leave no hole in the mesh; only its copy does.
  EXPECT_FALSE(postTpl->GetComponent<NavMeshObstacle>()->isCarving());
  walker->GetComponent<NavMeshAgent>()->SetDestination({5, 0, 0});
  rt.StepFrames(240, kFrame);
  EXPECT_LT(DistanceXZ(walker->transform()->position(), {5, 0, 0}), 0.2f);
  // The speed was given to the template alone, so it must have come across with the copy.
  EXPECT_FLOAT_EQ(walker->GetComponent<NavMeshAgent>()->speed(), 4.0f);
}

TEST(NavMeshAgentTest, AgentCaughtInACarveOrWarpedOntoOneWalksOnceTheCarveIsGone) {
  Runtime rt;
  const Vector3 middle{1.6f, 0, 1.6f};  // a tile corner: the carve below spans 2 x 2 tiles
  auto* standing = Walker(middle);
  auto* agent = standing->GetComponent<NavMeshAgent>();
  rt.Step(kFrame);
  // Makes sure that the agent was on the mesh first, so that losing it below is the carve's doing.
  ASSERT_TRUE(agent->isOnNavMesh());
  // A carve far wider than the agent lands where it stands; another agent is warped into it.
  auto* block = GameObject::Create("Block");
  block->transform()->position(middle);
  // Covers -5.4 to 8.6 on both axes, which takes in the standing agent, the warp target and the
  // later destination at x = 8.
  block->AddComponent<NavMeshObstacle>(NavMeshObstacleDef{.shape = NavMeshObstacleShape::Box, .size = {14, 2, 14}});
  rt.StepFrames(3, kFrame);
  // Starts at x = 30, outside the block, and gets a step there before it is warped in.
  auto* warped = Walker({30, 0, 0})->GetComponent<NavMeshAgent>();
  rt.Step(kFrame);
  EXPECT_FALSE(warped->Warp(middle + Vector3(0.5f, 0, 0)));
  EXPECT_FALSE(agent->isOnNavMesh());

  block->GetComponent<NavMeshObstacle>()->enabled(false);
  rt.StepFrames(2, kFrame);
  // Neither agent is switched off and on or made anew; each must find the mesh again by itself
  // once the hole is gone.
  for (NavMeshAgent* a : {agent, warped}) {
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({8, 0, 0}));
  }
  rt.StepFrames(480, kFrame);
  // Both agents are sent to the same point and cannot both stand on it, hence the wide tolerance.
  EXPECT_LT(DistanceXZ(standing->transform()->position(), {8, 0, 0}), 1.5f);
  EXPECT_LT(DistanceXZ(warped->transform()->position(), {8, 0, 0}), 1.5f);
}

TEST(NavMeshAgentTest, StandingAnimalSwapsItsObstacleForItsAgentInOneCall) {
  // A fighter stands carving (agent off), then walks again: obstacle off and agent on at once.
  Runtime rt;
  auto* animal = Walker({2, 0, 2});
  auto* agent = animal->GetComponent<NavMeshAgent>();
  auto* obstacle = animal->AddComponent<NavMeshObstacle>(
      NavMeshObstacleDef{.shape = NavMeshObstacleShape::Cylinder, .radius = 0.6f, .height = 1.0f});
  // Off before the first step, so the obstacle does not carve away the ground under its own agent.
  obstacle->enabled(false);
  rt.Step(kFrame);
  agent->enabled(false);
  obstacle->enabled(true);
  rt.StepFrames(2, kFrame);
  ASSERT_TRUE(obstacle->isCarving());
  // No step comes between these two calls and the checks after them, so the agent has to be on the
  // mesh at once although its own obstacle was carving that very spot.
  obstacle->enabled(false);
  agent->enabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(DistanceXZ(animal->transform()->position(), {2, 0, 2}), 0.05f) << "starts where it stands";
  EXPECT_TRUE(agent->SetDestination({8, 0, 2}));
  rt.StepFrames(180, kFrame);
  EXPECT_LT(DistanceXZ(animal->transform()->position(), {8, 0, 2}), 0.3f);
}

TEST(NavMeshObstacleTest, ObstacleWiderThanManyTilesCarvesAllOfItsLength) {
  Runtime rt;
  // The wall is made and destroyed within each round, so the first one cannot bend the path of the
  // second.
  for (float yaw : {0.0f, 30.0f}) {
    SCOPED_TRACE(yaw);
    auto* wall = GameObject::Create("LongWall");
    wall->transform()->eulerAngles({0, yaw, 0});
    wall->AddComponent<NavMeshObstacle>(NavMeshObstacleDef{.shape = NavMeshObstacleShape::Box, .size = {4, 2, 60}});
    rt.Step(kFrame);
    std::vector<Vector3> corners;
    NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, corners);
    float furthest = 0.0f;
    for (const Vector3& c : corners) furthest = std::max(furthest, std::hypot(c.x, c.z));
    // The wall's ends are 30 from the origin at either yaw. The path's own ends are only 12 away
    // and a gap left in the carve would give a shorter way through, so only a full detour gets
    // past 29.
    EXPECT_GT(furthest, 29.0f) << "goes round an end of the wall, " << corners.size() << " corners";
    Destroy(wall);
    rt.StepFrames(2, kFrame);
  }
}
