// The pose sequence tool (one pose per press of C), the billboard and the object follower.
#include <gtest/gtest.h>

#include "camera/CameraSeqences.h"
#include "camera/FaceCamera.h"
#include "camera/ObjectFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace game;
using platform::Camera;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
namespace math = platform::math;

namespace {

// What a pose camera is set up with, and what the main camera must show once it has arrived there.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  float size;
};

struct CameraSequencesTest : ::testing::Test {
  platform::Runtime rt;
  Camera* main = nullptr;
  CameraSeqences* seq = nullptr;
  std::vector<Pose> poses = {
      {{0.0f, 20.0f, -10.0f}, math::Euler(50.0f, 0.0f, 0.0f), 18.0f},
      {{15.0f, 30.0f, 5.0f}, math::Euler(60.0f, 90.0f, 0.0f), 25.0f},
      {{-10.0f, 12.0f, 30.0f}, math::Euler(35.0f, 200.0f, 0.0f), 12.0f},
  };

  void SetUp() override {
    platform::InputSystem::Get();  // the app's input phase, which feeds the key presses
    main = GameObject::Create("MainCamera")->AddComponent<Camera>();
    // Differs from the size of each pose, so a camera the tool has touched can be told from one
    // left alone.
    main->orthographicSize = 40.0f;
    GameObject* tool = GameObject::Create("CameraSeqences");
    tool->SetActive(false);  // set up like a scene: fields first, then the start
    seq = tool->AddComponent<CameraSeqences>();
    seq->mainCamera = main;
  }
  // Each pose is a camera of its own, disabled so that it only marks a place, rotation and size.
  // With `secondTurns` false the middle pose alone loses its turn. Call this before the tool is
  // activated, since the first pose is taken at start.
  void AddPoses(bool secondTurns = true) {
    for (size_t i = 0; i < poses.size(); ++i) {
      Camera* c = GameObject::Create("Pose" + std::to_string(i))->AddComponent<Camera>();
      c->enabled(false);
      c->transform()->position(poses[i].position);
      c->transform()->rotation(poses[i].rotation);
      c->orthographicSize = poses[i].size;
      CameraSeqences::CameraSeq s;
      s.cam = c;
      s.isToEuler = i != 1 || secondTurns;
      seq->cameraSeqs.push_back(s);
    }
  }
  // Press and release each get a frame of their own, so the next call counts as a new press and
  // not as a key held down.
  void PressC() {
    platform::Input::QueueKey("C", true);
    rt.Step();
    platform::Input::QueueKey("C", false);
    rt.Step();
  }
  // 600 frames, long enough for the easing to come within the tolerances of ExpectAt().
  void Settle() { rt.StepFrames(600); }
  void ExpectAt(const Pose& p, bool rotation = true) {
    const Vector3 at = main->transform()->position();
    EXPECT_NEAR(glm::length(at - p.position), 0.0f, 0.05f);
    EXPECT_NEAR(main->orthographicSize, p.size, 0.05f);
    if (rotation) {
      EXPECT_LT(math::Angle(main->transform()->rotation(), p.rotation), 0.5f);
    }
  }
};

}  // namespace

TEST_F(CameraSequencesTest, StartsOnTheFirstPoseAndEachPressEasesToTheNextUntilTheLast) {
  AddPoses();
  seq->gameObject()->SetActive(true);
  rt.Step();
  ExpectAt(poses[0]);
  EXPECT_FLOAT_EQ(main->orthographicSize, poses[0].size);  // taken at once, not eased

  PressC();
  // After a press the index is one past the pose being approached: the camera heads for pose 1 and
  // the index reads 2. At 3, the number of poses, further presses do nothing.
  EXPECT_EQ(seq->seqIndex, 2);
  // Eased: a few frames in, the camera is on its way.
  EXPECT_GT(glm::length(main->transform()->position() - poses[1].position), 1.0f);
  Settle();
  ExpectAt(poses[1]);

  PressC();
  Settle();
  ExpectAt(poses[2]);

  PressC();  // past the last pose: ignored
  EXPECT_EQ(seq->seqIndex, 3);
  Settle();
  ExpectAt(poses[2]);
}

TEST_F(CameraSequencesTest, APoseThatDoesNotTurnKeepsTheRotationWhilePositionAndZoomEase) {
  AddPoses(/*secondTurns=*/false);
  seq->gameObject()->SetActive(true);
  rt.Step();
  PressC();
  Settle();
  ExpectAt(poses[1], /*rotation=*/false);
  // Still the first pose's rotation, with a far tighter tolerance than for an eased turn, because
  // nothing may have turned it at all.
  EXPECT_LT(math::Angle(main->transform()->rotation(), poses[0].rotation), 1e-3f);
}

TEST_F(CameraSequencesTest, PosesTakeTheBaseSpeedUnlessTheyOverrideIt) {
  AddPoses();
  seq->cameraSeqs[2].isOverrideSmoothTime = true;
  seq->cameraSeqs[2].smoothTime = 2.0f;
  // Set without the override flag, so the start replaces it with the base speed of 0.8; the third
  // pose has the flag and keeps its 2.0.
  seq->cameraSeqs[1].smoothTime = 7.0f;
  seq->baseCameraSpeed = 0.8f;
  seq->gameObject()->SetActive(true);
  rt.Step();
  EXPECT_FLOAT_EQ(seq->cameraSeqs[1].smoothTime, 0.8f);
  seq->SwitchToCamera(2);
  EXPECT_FLOAT_EQ(seq->SmoothTime, 2.0f);
  // A direct switch leaves the index on the pose asked for, whereas a key press leaves it one
  // further.
  EXPECT_EQ(seq->seqIndex, 2);
  // Going back must also bring back that pose's own smooth time, not keep the 2.0 of the pose
  // before.
  seq->SwitchToCamera(1);
  EXPECT_FLOAT_EQ(seq->SmoothTime, 0.8f);
}

TEST_F(CameraSequencesTest, WithoutPosesTheToolLeavesTheCameraAlone) {
  seq->gameObject()->SetActive(true);
  main->transform()->position({1.0f, 2.0f, 3.0f});
  rt.Step();
  PressC();
  rt.StepFrames(30);
  // Compared exactly: with an empty list neither the start nor a key press may move the camera
  // even slightly.
  EXPECT_EQ(main->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_FLOAT_EQ(main->orthographicSize, 40.0f);
}

TEST(CameraFollowers, BillboardFacesTheMainCameraAndFollowerSticksToItsTarget) {
  platform::Runtime rt;
  GameObject* camObj = GameObject::Create("Main Camera");
  // The billboard isn't handed a camera, so the scene has to offer one marked as the main camera.
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>();
  camObj->transform()->position({0.0f, 30.0f, -20.0f});

  GameObject* target = GameObject::Create("Target");
  GameObject* bubble = GameObject::Create("Bubble");
  bubble->AddComponent<ObjectFollow>()->obj = target->transform();
  bubble->AddComponent<FaceCamera>();

  // One frame has to be enough at each place, as neither component eases; the second place shows
  // that both keep tracking after the first frame.
  for (Vector3 at : {Vector3{5.0f, 0.0f, 5.0f}, Vector3{-12.0f, 2.0f, 40.0f}}) {
    target->transform()->position(at);
    rt.Step();
    EXPECT_EQ(bubble->transform()->position(), at);
    // Taken from the target's place, where the bubble must already be, so a billboard that turned
    // before the follower moved would face the wrong way.
    const Vector3 toCamera = math::Normalized(camObj->transform()->position() - at);
    EXPECT_LT(math::Angle(bubble->transform()->forward(), toCamera), 0.5f);
  }
}
