// The follow camera: zoom easing, the battle slow-down and its timing, centre point tracking
// of the battle's islands, the battle framing over the fighting animals, and the pause flag.
#include <gtest/gtest.h>

#include "animals/BaseAnimal.h"
#include "camera/FollowCamera.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

using namespace game;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A small scene built by hand: the centre point is a child of the island, so moving the island
// moves it too, and the follow component sits on a rig with the camera as its child. The component
// eases the rig's position and the camera's orthographic size separately.
struct FollowCameraTest : ::testing::Test {
  platform::Runtime rt;
  FollowCamera* follow = nullptr;
  platform::Camera* cam = nullptr;
  Transform* island = nullptr;
  Transform* center = nullptr;

  void SetUp() override {
    GameObject* main = GameObject::Create("MainIsland");
    island = main->transform();
    center = GameObject::Create("CenterPoint", island)->transform();
    GameObject* rig = GameObject::Create("CameraRig");
    cam = GameObject::Create("Camera", rig->transform())->AddComponent<platform::Camera>();
    cam->orthographicSize = 20.0f;
    follow = rig->AddComponent<FollowCamera>();
    follow->camera = cam;
    // Equal to the camera's present size, so nothing zooms until a test sets another target.
    follow->TargetZoom = 20.0f;
    follow->_centerPoint = center;
  }

  // Rounds to the nearest frame; plain truncation could lose one when the division lands just
  // below a whole number. 0.4 s is 24 frames.
  void Seconds(float s) { rt.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
  Vector3 Rig() const { return follow->transform()->position(); }
  Transform* Node(const char* name, Vector3 at) {
    Transform* t = GameObject::Create(name)->transform();
    t->position(at);
    return t;
  }
};

void ExpectNear(Vector3 a, Vector3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(FollowCameraTest, EasesSizeAndRigOnAllThreeAxesTowardTheirTargets) {
  // Only the island is moved; the centre point goes along as its child, and the rig has to ease
  // after it.
  island->position({12.0f, 2.0f, -6.0f});
  follow->TargetZoom = 30.0f;
  rt.Step(kFrame);
  // Smoothed, not jumped.
  EXPECT_GT(cam->orthographicSize, 20.0f);
  EXPECT_LT(cam->orthographicSize, 30.0f);
  EXPECT_GT(Rig().x, 0.0f);
  EXPECT_LT(Rig().x, 12.0f);
  Seconds(10.0f);
  EXPECT_NEAR(cam->orthographicSize, 30.0f, 0.01f);
  ExpectNear(Rig(), {12.0f, 2.0f, -6.0f}, 0.01f);
}

TEST_F(FollowCameraTest, BattleSlowsTheEasingFivefoldAfterHalfASecondAndItsEndRestoresAtOnce) {
  follow->SmoothTime = 1.0f;
  rt.Step(kFrame);  // start: the scene's smooth time is kept
  EXPECT_FLOAT_EQ(follow->_initSmoothTime, 1.0f);

  follow->SetBattleCamZoom(true);
  EXPECT_TRUE(follow->isBattleZoom);
  // 24 frames in, short of the half second; the next 0.15 s reach 0.55 s and the slow-down is in
  // force.
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(follow->SmoothTime, 1.0f);
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(follow->SmoothTime, 5.0f);
  follow->SetBattleCamZoom(false);
  EXPECT_FALSE(follow->isBattleZoom);
  // No frame is stepped between the call and this check, so the restore happens inside the call.
  EXPECT_FLOAT_EQ(follow->SmoothTime, 1.0f);

  // A battle over within half a second: the late step still slows it, the next end restores it.
  follow->SetBattleCamZoom(true);
  Seconds(0.2f);
  follow->SetBattleCamZoom(false);
  EXPECT_FLOAT_EQ(follow->SmoothTime, 1.0f);
  // 0.6 s after the battle began and 0.4 s after it ended, so the pending slow-down has fired
  // although nothing is left to slow.
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(follow->SmoothTime, 5.0f);
  follow->SetBattleCamZoom(false);
  EXPECT_FLOAT_EQ(follow->SmoothTime, 1.0f);
}

TEST_F(FollowCameraTest, StartKeepsTheSmoothTimeItFinds) {
  follow->SmoothTime = 0.35f;  // lowered by the start screen before the camera started
  rt.Step(kFrame);
  follow->SetBattleCamZoom(true);
  Seconds(0.6f);
  // Five times the 0.35 found at start, not five times some default.
  EXPECT_FLOAT_EQ(follow->SmoothTime, 1.75f);
}

TEST_F(FollowCameraTest, CentrePointTracksTheFirstListAndASecondListMovesItOnce) {
  Transform* a = Node("IslandA", {10.0f, 1.0f, 0.0f});
  Transform* b = Node("IslandB", {20.0f, 5.0f, 10.0f});
  Transform* c = Node("IslandC", {-8.0f, 3.0f, 4.0f});

  follow->ChangeCenterPoint({a, b});
  // The midpoint on the ground: x is (10 + 20) / 2 = 15 and z is (0 + 10) / 2 = 5, while the
  // heights 1 and 5 are dropped and y is 0.
  ExpectNear(center->position(), {15.0f, 0.0f, 5.0f}, 1e-4f);
  // The first list is read again on each frame, so a moving island shifts the point: (10 + 30) / 2
  // = 20 and (0 + 20) / 2 = 10.
  b->position({30.0f, 0.0f, 20.0f});
  rt.Step(kFrame);
  ExpectNear(center->position(), {20.0f, 0.0f, 10.0f}, 1e-4f);

  // A list given while one is already set moves the point at once but isn't stored, so the next
  // frame brings back the midpoint of the first two islands.
  follow->ChangeCenterPoint({c});
  ExpectNear(center->position(), {-8.0f, 0.0f, 4.0f}, 1e-4f);
  rt.Step(kFrame);
  ExpectNear(center->position(), {20.0f, 0.0f, 10.0f}, 1e-4f);

  platform::Json state;
  follow->WriteState(state);
  EXPECT_EQ(state["islandTransforms"], platform::Json({"IslandA", "IslandB"}));

  follow->ResetCenterPoint();
  ExpectNear(center->localPosition(), {0.0f, 0.0f, 0.0f}, 0.0f);
  EXPECT_FALSE(follow->hasIslandTransforms);
  EXPECT_TRUE(follow->islandTransforms.empty());
  // Written into the same object on purpose: the earlier names have to be replaced by null, not
  // left standing.
  follow->WriteState(state);
  EXPECT_TRUE(state["islandTransforms"].is_null());
}

TEST_F(FollowCameraTest, AnEmptyListCountsAsSetAndLeavesTheCentrePoint) {
  Transform* a = Node("IslandA", {10.0f, 0.0f, 0.0f});
  follow->ChangeCenterPoint({});
  // Whether a list is set is kept apart from its contents, so an empty one still blocks later
  // lists from being tracked.
  EXPECT_TRUE(follow->hasIslandTransforms);
  ExpectNear(center->localPosition(), {0.0f, 0.0f, 0.0f}, 0.0f);
  // The empty list stays; a later list only moves the point once.
  follow->ChangeCenterPoint({a});
  ExpectNear(center->position(), {10.0f, 0.0f, 0.0f}, 1e-4f);
  EXPECT_TRUE(follow->islandTransforms.empty());
  // A destroyed island drops out of the midpoint.
  Transform* b = Node("IslandB", {20.0f, 0.0f, 0.0f});
  // Without this reset the empty list would still count as set, and the new pair would move the
  // point once without being tracked.
  follow->ResetCenterPoint();
  follow->ChangeCenterPoint({a, b});
  // Destroyed at once, so the next frame already meets an empty entry; the midpoint is then island
  // A alone, x = 10 and not 15.
  platform::DestroyImmediate(b->gameObject());
  rt.Step(kFrame);
  ExpectNear(center->position(), {10.0f, 0.0f, 0.0f}, 1e-4f);
}

TEST_F(FollowCameraTest, PausedGameNeitherZoomsNorMoves) {
  // A flow manager that never runs: only its pause flag is read.
  GameObject* flow = GameObject::Create("IslandManager");
  // Switched off before the component is added, so its start code doesn't run; that is also why
  // Instance is set by hand.
  flow->SetActive(false);
  auto* manager = flow->AddComponent<IslandManager>();
  IslandManager::Instance = manager;
  manager->isGamePause = true;

  island->position({12.0f, 0.0f, 5.0f});
  follow->TargetZoom = 35.0f;
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 20.0f);
  ExpectNear(Rig(), {0.0f, 0.0f, 0.0f}, 0.0f);

  manager->isGamePause = false;
  rt.Step(kFrame);
  EXPECT_GT(cam->orthographicSize, 20.0f);
  EXPECT_GT(Rig().x, 0.0f);
  // The static pointer would outlast this test's scene and leave later tests reading a manager
  // that is gone.
  IslandManager::Instance = nullptr;
}

TEST_F(FollowCameraTest, BattleFramingFollowsTheFightersAverageAndSkipsTheFallen) {
  // Islands and animals that never run: only their lists and positions are read.
  auto idle = [](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->transform()->position(at);
    return go;
  };
  auto* mainIsland = idle("MainIslandControl", {})->AddComponent<IslandControl>();
  auto* enemy = idle("EnemyIsland", {})->AddComponent<IslandPiece>();
  IslandControl::Instance = mainIsland;
  mainIsland->targetIsland = enemy;
  mainIsland->animals = {idle("Ally1", {0.0f, 1.0f, 0.0f})->AddComponent<BaseAnimal>(),
                         idle("Ally2", {6.0f, 1.0f, 0.0f})->AddComponent<BaseAnimal>()};
  BaseAnimal* fallen = idle("Enemy2", {100.0f, 0.0f, 100.0f})->AddComponent<BaseAnimal>();
  enemy->animals = {idle("Enemy1", {9.0f, 4.0f, 12.0f})->AddComponent<BaseAnimal>(), fallen};
  // Leaves an empty ref in the enemy list, which the average has to skip.
  platform::DestroyImmediate(fallen->gameObject());

  follow->SetBattleCamZoom(true);
  Seconds(30.0f);
  // Three fighters remain: x is (0 + 6 + 9) / 3 = 5, y is (1 + 1 + 4) / 3 = 2 and z is 12 / 3 = 4.
  // Height counts here, unlike for the centre point. With the fallen one included, x would be
  // 28.75. The long wait allows for the slowed battle easing.
  ExpectNear(Rig(), {5.0f, 2.0f, 4.0f}, 0.01f);

  // With nobody left to frame, the centre point is followed again.
  mainIsland->animals.clear();
  enemy->animals.clear();
  Seconds(30.0f);
  ExpectNear(Rig(), center->position(), 0.01f);
  // Cleared for the tests that follow, as the island belongs to this test's scene.
  IslandControl::Instance = nullptr;
}
