// Rigid bodies, colliders, trigger contacts and layers on the real Bullet world, stepped
// explicitly: one frame of 0.02 s is one physics step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {
// The frame time that Steps passes for each frame, so the step counts in these tests are also
// times: 50 steps are one second and 10 are 0.2 s. Expected distances and time limits are worked
// out from it, so a change here means reworking those numbers too.
constexpr float kStep = 0.02f;

// Writes every contact call it gets as "enter:<other object>", "stay:..." or "exit:...".
struct Recorder : Component {
  // Kept in order of arrival, so a test can check the first and last call or the whole sequence as
  // well as the totals.
  std::vector<std::string> calls;
  void OnTriggerEnter(Collider* other) override { calls.push_back("enter:" + other->gameObject()->name); }
  void OnTriggerStay(Collider* other) override { calls.push_back("stay:" + other->gameObject()->name); }
  void OnTriggerExit(Collider* other) override { calls.push_back("exit:" + other->gameObject()->name); }
  // Adds each comparison as 0 or 1. The whole string must match, object name included, so a
  // misspelt name counts 0 and would quietly satisfy a check that expects no calls.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

// The box is 1 unit thick and centred at y, so the default of -0.5 puts its top face at y = 0. A
// ball of radius 0.5 then rests with its centre at 0.5. It gets no Rigidbody and stays static,
// reaching 20 units from the centre along x and z.
GameObject* Ground(const std::string& name = "Ground", float y = -0.5f) {
  auto* g = GameObject::Create(name);
  g->transform()->position({0, y, 0});
  g->AddComponent<BoxCollider>(BoxColliderDef{.size = {40, 1, 40}});
  return g;
}

// A solid sphere with a body on the same object. With the default def the body is dynamic and
// falls; tests that want it to float or be steered pass useGravity = false or isKinematic = true.
GameObject* Ball(const std::string& name, const Vector3& at, const RigidbodyDef& def = {}) {
  auto* b = GameObject::Create(name);
  b->transform()->position(at);
  b->AddComponent<SphereCollider>();
  b->AddComponent<Rigidbody>(def);
  return b;
}

// A static trigger box at the origin, 2 units wide, with a recorder.
GameObject* Volume(const std::string& name = "Volume") {
  // No Rigidbody is added, so this volume reports only against colliders that belong to a body.
  // The box reaches 1 unit from its centre on each axis.
  auto* v = GameObject::Create(name);
  v->AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 2, 2}, .isTrigger = true});
  v->AddComponent<Recorder>();
  return v;
}

// A kinematic ball that a test slides through volumes by setting its position.
GameObject* Mover(const std::string& name, float x) {
  // The recorder sits on the same object as the body, so a test can check that both sides of a
  // contact were told.
  auto* m = Ball(name, {x, 0, 0}, RigidbodyDef{.isKinematic = true});
  m->AddComponent<Recorder>();
  return m;
}

// Runs n frames of one physics step each. Tests that must act between steps call rt.Step(kStep) in
// their own loop instead.
void Steps(Runtime& rt, int n) { rt.StepFrames(n, kStep); }
}  // namespace

TEST(RigidbodyTest, FallsOntoBoxGroundAndRestsThere) {
  Runtime rt;
  Ground();
  auto* ball = Ball("Ball", {0, 4, 0});
  auto* capsule = GameObject::Create("Capsule");
  capsule->transform()->position({3, 2, 0});
  // The height includes both caps: 2 units tall means the centre stands 1 unit above the ground,
  // which is the y expected at the end.
  capsule->AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.5f, .height = 2.0f});
  capsule->AddComponent<Rigidbody>(RigidbodyDef{.constraints = RigidbodyConstraints::FreezeRotation});

  Steps(rt, 10);
  EXPECT_LT(ball->transform()->position().y, 4.0f) << "gravity pulls the body down";
  // Together with the first 10 steps this makes 4 seconds, long enough for both bodies to land and
  // for the ball's speed to die away.
  Steps(rt, 190);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "rests on the ground's top face";
  EXPECT_NEAR(glm::length(ball->GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(capsule->transform()->position().y, 1.0f, 0.05f) << "upright capsule stands on its cap";
  EXPECT_NEAR(glm::length(capsule->transform()->up() - kVectorUp), 0.0f, 1e-3f) << "frozen rotation";
}

TEST(RigidbodyTest, ImpulseMovesDynamicBodyAndNotKinematicOne) {
  Runtime rt;
  auto* dynamic = Ball("Dynamic", {0, 0, 0}, RigidbodyDef{.mass = 2.0f, .useGravity = false});
  auto* kinematic = Ball("Kinematic", {0, 0, 5}, RigidbodyDef{.mass = 2.0f, .isKinematic = true});
  Steps(rt, 1);
  // An impulse of 4 on a mass of 2 gives 2 units per second. The velocity is read below before
  // another step runs, so AddForce has to change it straight away rather than queue it for the
  // next step.
  dynamic->GetComponent<Rigidbody>()->AddForce({4, 0, 0}, ForceMode::Impulse);
  kinematic->GetComponent<Rigidbody>()->AddForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(dynamic->GetComponent<Rigidbody>()->velocity().x, 2.0f, 1e-4f) << "impulse / mass, at once";
  // One second at 2 units per second, hence the expected x of 2. The kinematic body got the same
  // impulse and must not have moved at all.
  Steps(rt, 50);
  EXPECT_NEAR(dynamic->transform()->position().x, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(kinematic->transform()->position().x, 0.0f);
  EXPECT_FLOAT_EQ(glm::length(kinematic->GetComponent<Rigidbody>()->velocity()), 0.0f);
}

TEST(RigidbodyTest, DragSlowsAndConstraintsHold) {
  Runtime rt;
  auto* free = Ball("Free", {0, 0, 0}, RigidbodyDef{.useGravity = false});
  auto* dragged = Ball("Dragged", {0, 0, 5}, RigidbodyDef{.drag = 2.0f, .useGravity = false});
  auto* frozen = Ball("Frozen", {0, 0, 10},
                      RigidbodyDef{.useGravity = false, .constraints = RigidbodyConstraints::FreezePositionX});
  Steps(rt, 1);
  // The three bodies start from the same speed, so any difference after one second comes from drag
  // or from the frozen axis. They stand 5 units apart in z and cannot touch one another.
  for (auto* go : {free, dragged, frozen}) go->GetComponent<Rigidbody>()->velocity({3, 0, 0});
  Steps(rt, 50);
  EXPECT_NEAR(free->GetComponent<Rigidbody>()->velocity().x, 3.0f, 1e-3f);
  // 3 / e^2 is about 0.41. The limits of 0.1 and 1.0 around it leave room for how the damping is
  // applied per step, yet still fail if drag is ignored or stops the body dead.
  const float slowed = dragged->GetComponent<Rigidbody>()->velocity().x;
  EXPECT_GT(slowed, 0.1f);
  EXPECT_LT(slowed, 1.0f) << "drag 2 for one second leaves roughly 1/e^2 of the speed";
  EXPECT_FLOAT_EQ(frozen->transform()->position().x, 0.0f);
}

TEST(RigidbodyTest, KinematicSwitchBothWaysAndReleaseWithImpulse) {
  Runtime rt;
  auto* ball = Ball("Ball", {0, 5, 0}, RigidbodyDef{.isKinematic = true});
  auto* rb = ball->GetComponent<Rigidbody>();
  Steps(rt, 25);
  EXPECT_FLOAT_EQ(ball->transform()->position().y, 5.0f) << "kinematic bodies ignore gravity";

  // Half a second of free fall under ordinary gravity of about 9.8 covers some 1.2 units and ends
  // near 4.9 units per second, so the limits of one unit and 2 units per second are passed with
  // room to spare.
  rb->isKinematic(false);
  Steps(rt, 25);
  EXPECT_LT(ball->transform()->position().y, 4.0f) << "dynamic again: gravity is back";
  EXPECT_LT(rb->velocity().y, -2.0f);

  // The body is falling when it is switched back. The height is read before the next step, so
  // leftover fall speed that still moved the body would show as a difference from heldAt.
  rb->isKinematic(true);
  const float heldAt = ball->transform()->position().y;
  Steps(rt, 25);
  EXPECT_FLOAT_EQ(ball->transform()->position().y, heldAt);

  // Released and thrown in one go, the way a body is thrown when its owner dies.
  rb->isKinematic(false);
  rb->useGravity(true);
  rb->constraints(RigidbodyConstraints::None);
  rb->drag(0.0f);
  // No step runs between the switch to dynamic and this impulse, so the body must accept forces at
  // once. The ball uses the default mass, and the z speed of 6 expected from an impulse of 6 means
  // that mass is 1.
  rb->AddForce({0, 3, 6}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 6.0f, 1e-4f);
  // 0.2 s at 6 units per second is 1.2 units along z, just past the limit of 1.
  Steps(rt, 10);
  EXPECT_GT(ball->transform()->position().z, 1.0f);
}

TEST(RigidbodyTest, BodyMovedByPositionKeepsColliding) {
  Runtime rt;
  Ground();
  // An island-like body steered by writing its position, pushing a loose crate.
  auto* island = GameObject::Create("Island");
  // The box is 2 units high and centred at y = 1, so its underside is level with the ground's top
  // face. Frozen y and rotation keep contact with the ground or the crate from lifting or tipping
  // it.
  island->transform()->position({0, 1, 0});
  island->AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 2, 2}});
  island->AddComponent<Rigidbody>(
      RigidbodyDef{.mass = 50.0f, .useGravity = false, .constraints = RigidbodyConstraints::FreezeRotation |
                                                                      RigidbodyConstraints::FreezePositionY});
  auto* crate = GameObject::Create("Crate");
  crate->transform()->position({4, 0.5f, 0});
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>(RigidbodyDef{.mass = 1.0f});
  auto* volume = Volume();
  // The volume covers x from 9 to 11, right in the island's path. With a half width of 1, the
  // island enters as its centre passes 8 and leaves as it passes 12, well before the end of the
  // run.
  volume->transform()->position({10, 1, 0});

  auto* recorder = volume->GetComponent<Recorder>();
  for (int i = 0; i < 150; ++i) {
    // Adds to the position read back from the transform, so whatever the physics step did to the
    // island is kept. 150 moves of 0.1 make 15 units; the check for more than 14 allows for the
    // crate holding it back a little.
    island->transform()->position(island->transform()->position() + Vector3(0.1f, 0, 0));
    rt.Step(kStep);
  }
  const float islandX = island->transform()->position().x;
  EXPECT_GT(islandX, 14.0f);
  // Steering by position overlaps the crate a little each step before the solver pushes it on.
  EXPECT_GT(crate->transform()->position().x, islandX + 1.0f) << "the crate was pushed ahead, never passed through";
  EXPECT_NEAR(crate->transform()->position().z, 0.0f, 0.1f);
  // Counted by name because the crate is pushed through the same volume and may leave calls of its
  // own. One enter and one exit show that writing the position each frame does not break the
  // contact and start it again.
  EXPECT_EQ(recorder->Count("enter:Island"), 1);
  EXPECT_EQ(recorder->Count("exit:Island"), 1);
}

TEST(TriggerTest, MovingThroughVolumeGivesOneEnterStaysAndOneExit) {
  Runtime rt;
  auto* volume = Volume();
  auto* mover = Mover("Mover", -3.0f);
  for (int i = 0; i < 60; ++i) {
    // Using i + 1 moves the ball before each step, from x = -2.9 to x = 3.0, so it starts and ends
    // clear of the volume and the run holds a whole crossing.
    mover->transform()->position({-3.0f + 0.1f * static_cast<float>(i + 1), 0, 0});
    rt.Step(kStep);
  }
  const auto& calls = volume->GetComponent<Recorder>()->calls;
  // An assertion rather than an expectation, because front() and back() below must not be called
  // on an empty vector. Three is the least a full crossing can give: enter, stay, exit.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "enter:Mover");
  EXPECT_EQ(calls.back(), "exit:Mover");
  EXPECT_EQ(volume->GetComponent<Recorder>()->Count("enter:Mover"), 1);
  EXPECT_EQ(volume->GetComponent<Recorder>()->Count("exit:Mover"), 1);
  // Touching while the ball's centre is within 1.5 of the box centre: x in (-1.5, 1.5), 29-30 steps.
  const int stays = volume->GetComponent<Recorder>()->Count("stay:Mover");
  EXPECT_GE(stays, 27);
  EXPECT_LE(stays, 30);
  EXPECT_EQ(mover->GetComponent<Recorder>()->Count("enter:Volume"), 1) << "both sides hear of it";
  EXPECT_EQ(mover->GetComponent<Recorder>()->Count("exit:Volume"), 1);
}

TEST(TriggerTest, ContactsAreExactNotBoundingBoxes) {
  Runtime rt;
  auto* volume = GameObject::Create("Round");
  volume->AddComponent<SphereCollider>(SphereColliderDef{.radius = 1.0f, .isTrigger = true});
  auto* recorder = volume->AddComponent<Recorder>();
  // Diagonal to the sphere: the bounding boxes overlap, the spheres are 0.2 apart.
  auto* mover = Mover("Mover", 0.0f);
  // The centres are 1.7 apart along the diagonal, while the radii add up to 1.5. d is about 1.2,
  // so the mover's bounding box starts near 0.7 on both axes, inside the volume's box that reaches
  // 1.
  const float d = (1.5f + 0.2f) / std::sqrt(2.0f);
  // Set before the first step, so the mover is not simulated at the origin, where it was created
  // inside the sphere.
  mover->transform()->position({d, d, 0});
  Steps(rt, 3);
  EXPECT_TRUE(recorder->calls.empty());
  // Moves each axis to about 0.9, which puts the centres about 1.28 apart, less than 1.5, so the
  // spheres really overlap.
  mover->transform()->position({d - 0.3f, d - 0.3f, 0});
  Steps(rt, 1);
  EXPECT_EQ(recorder->Count("enter:Mover"), 1);
}

// Each volume pair just inside (0.05) and just outside (0.05) of touching, along a line where
// rotation, thin boxes, capsule caps and sphere radii all count.
TEST(TriggerTest, OverlapIsExactForEveryShapePairNearTheSurfaces) {
  // An eighth of a full turn in radians, and half the diagonal of a unit square. A box of side s
  // turned by kQuarter reaches s * kHalfDiagonal along x, 1.41 for the side of 2.
  const float kQuarter = 0.78539816f, kHalfDiagonal = 0.70710678f;
  struct Case {
    const char* name;
    std::function<void(GameObject*)> volume;  // the trigger at the origin
    std::function<void(GameObject*)> mover;   // the body's solid volume
    Vector3 dir;                              // the mover comes in along this line...
    float touchAt;                            // ...and touches at this distance from the origin
  };
  auto box = [](Vector3 size, float yaw = 0.0f) {
    // Captures by copy, since the returned function runs long after box has returned. Whether the
    // collider is a trigger is decided when it runs: an object that already has a Rigidbody gets a
    // solid collider, one without gets a trigger. The sphere and capsule makers work the same way.
    return [=](GameObject* go) {
      go->transform()->rotation(glm::angleAxis(yaw, Vector3(0, 1, 0)));
      go->AddComponent<BoxCollider>(BoxColliderDef{.size = size, .isTrigger = !go->GetComponent<Rigidbody>()});
    };
  };
  auto sphere = [](float r) {
    return [=](GameObject* go) {
      go->AddComponent<SphereCollider>(SphereColliderDef{.radius = r, .isTrigger = !go->GetComponent<Rigidbody>()});
    };
  };
  auto capsule = [](float r, float h, int axis) {
    return [=](GameObject* go) {
      go->AddComponent<CapsuleCollider>(
          CapsuleColliderDef{.radius = r, .height = h, .direction = axis, .isTrigger = !go->GetComponent<Rigidbody>()});
    };
  };
  // Each touchAt is the sum of both shapes' reach along dir. In the last row the faces meet when
  // the centres are 3 + 0.2 = 3.2 apart in z; dir has 0.96 of its length in z, so the distance
  // along the line is 3.2 / 0.96, about 3.33.
  const Case cases[] = {
      {"sphere at the edge of a turned box", box({2, 2, 2}, kQuarter), sphere(0.5f), {1, 0, 0}, 2 * kHalfDiagonal + 0.5f},
      {"turned box edge at a box face", box({2, 2, 2}), box({1, 1, 1}, kQuarter), {1, 0, 0}, 1.0f + kHalfDiagonal},
      {"sphere over a thin box", box({2, 0.1f, 2}), sphere(0.5f), {0, 1, 0}, 0.05f + 0.5f},
      {"capsule end at a sphere", sphere(1.0f), capsule(0.25f, 2.0f, 0), {1, 0, 0}, 2.0f},
      {"sphere at a capsule side", capsule(0.5f, 3.0f, 1), sphere(0.5f), {1, 0, 0}, 1.0f},
      {"big box face at a small sphere", sphere(0.2f), box({6, 6, 6}), {0.28f, 0, 0.96f}, 3.2f / 0.96f},
  };
  for (const Case& c : cases)
    for (float gap : {-0.05f, 0.05f}) {
      Runtime rt;
      auto* volume = GameObject::Create("Volume");
      c.volume(volume);
      auto* recorder = volume->AddComponent<Recorder>();
      auto* mover = GameObject::Create("Mover");
      // Starts 3 units beyond touching, so the first two steps pass without contact and a recorded
      // enter can only come from the move to touchAt + gap.
      mover->transform()->position(c.dir * (c.touchAt + 3.0f));
      // Must come before c.mover runs: the shape makers look for a Rigidbody to decide between
      // solid and trigger, and without it the mover would become a second trigger with no body.
      mover->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
      c.mover(mover);
      Steps(rt, 2);
      mover->transform()->position(c.dir * (c.touchAt + gap));
      Steps(rt, 2);
      EXPECT_EQ(recorder->Count("enter:Mover"), gap < 0 ? 1 : 0) << c.name << ", gap " << gap;
    }
}

TEST(TriggerTest, PartOfABodyTouchingIsNamedByItsOwnCollider) {
  Runtime rt;
  auto* volume = GameObject::Create("Volume");
  volume->transform()->position({4.9f, 0, 0});
  volume->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f, .isTrigger = true});
  auto* recorder = volume->AddComponent<Recorder>();
  auto* body = GameObject::Create("Body");
  body->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
  for (auto [name, x] : {std::pair{"Near", -2.0f}, std::pair{"Far", 2.0f}}) {
    auto* part = GameObject::Create(name, body->transform());
    // The parts have no body of their own and count as pieces of Body's, yet the recorder must see
    // the part's name and not "Body".
    part->transform()->localPosition({x, 0, 0});
    part->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f});
  }
  body->transform()->position({-10, 0, 0});
  Steps(rt, 2);
  // Far's centre lands at 4.0, which is 0.9 from the volume's centre at 4.9, while two radii of
  // 0.5 touch at 1.0. Near's centre is at 0, far outside.
  body->transform()->position({2, 0, 0});  // Far reaches x = 4.5, Near stays at 0.5
  Steps(rt, 2);
  EXPECT_EQ(recorder->Count("enter:Far"), 1);
  EXPECT_EQ(recorder->Count("enter:Near"), 0);
  body->transform()->position({6.8f, 0, 0});  // now Near, at 4.8, is the one inside
  Steps(rt, 2);
  EXPECT_EQ(recorder->Count("exit:Far"), 1);
  EXPECT_EQ(recorder->Count("enter:Near"), 1);
}

// A volume and a body riding one raft keep their contact while the raft moves; the contact ends
// when either the body or only its part moves off, though neither crossed the other's bounds.
TEST(TriggerTest, RidingTogetherKeepsTheContactAndAnyRelativeMoveIsSeen) {
  Runtime rt;
  auto* raft = GameObject::Create("Raft");
  auto* volume = GameObject::Create("Volume", raft->transform());
  volume->AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 2, 2}, .isTrigger = true});
  auto* recorder = volume->AddComponent<Recorder>();
  auto* rider = GameObject::Create("Rider", raft->transform());
  rider->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
  auto* part = GameObject::Create("Part", rider->transform());
  part->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f});
  // Off the box's vertical edge (1, 1): 0.42 from it, inside the sphere's 0.5.
  part->transform()->localPosition({1.3f, 0, 1.3f});
  Steps(rt, 2);
  ASSERT_EQ(recorder->Count("enter:Part"), 1);
  for (int i = 0; i < 10; ++i) {
    // Only the raft is written; the volume and the rider are carried by it, so their distance from
    // each other does not change. At i = 0 the raft is still at the origin, and the other nine
    // passes move it.
    raft->transform()->position({0.37f * static_cast<float>(i), 0, -0.21f * static_cast<float>(i)});
    Steps(rt, 1);
  }
  EXPECT_EQ(recorder->Count("exit:Part"), 0) << "riding together";
  // The ten loop steps each give a stay, so a contact that was skipped during a move would bring
  // the count below 10.
  EXPECT_GE(recorder->Count("stay:Part"), 10);

  part->transform()->localPosition({1.5f, 0, 1.5f});  // 0.71 from the edge: the part alone moved off
  Steps(rt, 1);
  EXPECT_EQ(recorder->Count("exit:Part"), 1);
  part->transform()->localPosition({1.3f, 0, 1.3f});
  Steps(rt, 1);
  // The count covers the whole test: the first enter plus this one.
  EXPECT_EQ(recorder->Count("enter:Part"), 2);
  // The part stays at 1.3 within the rider, but the rider's shift of 0.2 puts it at 1.5 from the
  // raft, the same 0.71 from the box's edge as when the part moved alone.
  rider->transform()->localPosition({0.2f, 0, 0.2f});  // the body moved it off this time
  Steps(rt, 1);
  EXPECT_EQ(recorder->Count("exit:Part"), 2);
}

TEST(TriggerTest, SwitchingOffDeactivatingOrDestroyingEndsContactWithExit) {
  enum class How { DisableCollider, DeactivateObject, DestroyObject, DisableVolume };
  for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject, How::DisableVolume}) {
    SCOPED_TRACE(static_cast<int>(how));
    // A new runtime for each way of ending the contact, so no objects or contacts carry over from
    // one to the next.
    Runtime rt;
    auto* volume = Volume();
    auto* mover = Mover("Mover", 0.0f);
    Steps(rt, 3);
    auto* recorder = volume->GetComponent<Recorder>();
    ASSERT_EQ(recorder->Count("enter:Mover"), 1);
    switch (how) {
      case How::DisableCollider: mover->GetComponent<SphereCollider>()->enabled(false); break;
      case How::DeactivateObject: mover->SetActive(false); break;
      // The mover pointer dangles after this. The checks below read the mover only in the
      // DisableVolume case and use the volume's recorder in the others.
      case How::DestroyObject: DestroyImmediate(mover); break;
      case How::DisableVolume: volume->GetComponent<BoxCollider>()->enabled(false); break;
    }
    // When the volume itself is switched off, the other side is the mover, so its recorder is the
    // one checked. No step has run since the switch, so the exit has to be delivered from within
    // the call that ended the contact.
    if (how == How::DisableVolume) {
      EXPECT_EQ(mover->GetComponent<Recorder>()->Count("exit:Volume"), 1) << "the other side gets the exit at once";
    } else {
      EXPECT_EQ(recorder->Count("exit:Mover"), 1) << "the other side gets the exit at once";
    }
    const size_t before = recorder->calls.size();
    Steps(rt, 5);
    EXPECT_EQ(recorder->calls.size(), before) << "no stay or second exit afterwards";
    // The world must have dropped the pair as well, not merely stopped reporting it.
    EXPECT_EQ(rt.GetSystem<PhysicsWorld>()->contactCount(), 0);
  }
}

TEST(TriggerTest, DisablingFromInsideAHandlerGivesTheExitAfterTheCall) {
  // A volume that switches the other collider off the moment it enters (as a pick-up does).
  struct Eater : Component {
    std::vector<std::string> calls;
    void OnTriggerEnter(Collider* other) override {
      calls.push_back("enter");
      // Ends the contact while its enter is still being delivered. An exit sent from inside this
      // call would land between "enter" and "after-disable"; the expected order shows that it
      // waits until the handler has returned.
      other->enabled(false);
      calls.push_back("after-disable");
    }
    void OnTriggerExit(Collider*) override { calls.push_back("exit"); }
  };
  Runtime rt;
  auto* volume = GameObject::Create("Volume");
  volume->AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 2, 2}, .isTrigger = true});
  auto* eater = volume->AddComponent<Eater>();
  Mover("Mover", 0.0f);
  Steps(rt, 3);
  EXPECT_EQ(eater->calls, (std::vector<std::string>{"enter", "after-disable", "exit"}));
}

TEST(TriggerTest, ChildTriggerOfBodyReportsToBodyObject) {
  Runtime rt;
  auto* wall = GameObject::Create("Wall");
  wall->transform()->position({3, 0, 0});
  wall->tag = "Fence";
  wall->AddComponent<BoxCollider>();
  auto* body = GameObject::Create("Animal");
  auto* rb = body->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
  auto* onBody = body->AddComponent<Recorder>();
  auto* sensor = GameObject::Create("Sensor", body->transform());
  auto* trigger = sensor->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f, .isTrigger = true});
  auto* onSensor = sensor->AddComponent<Recorder>();
  // A solid part of the same body never reports against the body's own trigger.
  auto* model = GameObject::Create("Model", body->transform());
  model->AddComponent<CapsuleCollider>();

  struct TagReader : Component {
    std::string tag;
    // Starts as true, the opposite of what is expected, so the final check fails if OnTriggerEnter
    // is not called.
    bool otherHasBody = true;
    void OnTriggerEnter(Collider* other) override {
      tag = other->gameObject()->tag;
      otherHasBody = other->attachedRigidbody() != nullptr;
    }
  };
  auto* reader = body->AddComponent<TagReader>();

  Steps(rt, 2);
  // Neither the sensor nor the model has a Rigidbody, so both must find the one on their parent.
  EXPECT_EQ(trigger->attachedRigidbody(), rb);
  EXPECT_EQ(model->GetComponent<CapsuleCollider>()->attachedRigidbody(), rb);
  // The sensor and the solid capsule overlap at the body's origin from the start, so this would
  // hold calls if parts of one body reported against each other.
  EXPECT_TRUE(onBody->calls.empty());
  // The sensor now reaches x = 2.7, and the wall's near face is at 2.5, so they overlap by 0.2.
  body->transform()->position({2.2f, 0, 0});
  Steps(rt, 2);
  EXPECT_EQ(onSensor->Count("enter:Wall"), 1);
  EXPECT_EQ(onBody->Count("enter:Wall"), 1) << "the body's object hears of its child's contacts";
  EXPECT_EQ(reader->tag, "Fence");
  EXPECT_FALSE(reader->otherHasBody);
}

TEST(TriggerTest, StaticTriggerFollowsItsMovingObject) {
  Runtime rt;
  auto* volume = Volume();
  auto* target = Mover("Target", 6.0f);
  (void)target;
  Steps(rt, 2);
  EXPECT_TRUE(volume->GetComponent<Recorder>()->calls.empty());
  // The volume now covers x from 4.5 to 6.5 with the target at 6 inside it. Only the static side
  // moved, and that alone must be enough to find the contact.
  volume->transform()->position({5.5f, 0, 0});
  Steps(rt, 2);
  EXPECT_EQ(volume->GetComponent<Recorder>()->Count("enter:Target"), 1);
  // Growing the volume's size keeps the contact without a second enter.
  volume->GetComponent<BoxCollider>()->size({4, 4, 4});
  Steps(rt, 2);
  EXPECT_EQ(volume->GetComponent<Recorder>()->Count("enter:Target"), 1);
  EXPECT_EQ(volume->GetComponent<Recorder>()->Count("exit:Target"), 0);
}

TEST(TriggerTest, NoContactWithoutABodyOnEitherSide) {
  Runtime rt;
  auto* volume = Volume();
  auto* post = GameObject::Create("Post");
  post->AddComponent<BoxCollider>();  // static solid inside a static trigger
  Steps(rt, 3);
  // The two boxes share the same centre, so the lack of calls comes from the lack of a body and
  // not from a miss.
  EXPECT_TRUE(volume->GetComponent<Recorder>()->calls.empty());
}

TEST(LayerTest, SeparatedLayersNeverTouch) {
  // The layer matrix belongs to Physics and outlives the Runtime. The inner block ends the Runtime
  // first, and the matrix is then reset so that later tests find layers 0 to 9 meeting as they
  // expect.
  Physics::IgnoreLayerCollision(Physics::kAnimalLayer, 9);
  {
    Runtime rt;
    auto* ground = Ground();
    ground->layer = 9;
    auto* animal = Ball("Animal", {0, 2, 0});
    animal->layer = Physics::kAnimalLayer;
    auto* landed = Ball("Landed", {5, 2, 0});
    auto* volume = Volume();
    volume->layer = 9;
    // Covers y from -4 to -2, straight below the animal. It falls through this volume on its way
    // past -5, so a missing enter is due to the layers and not to the path.
    volume->transform()->position({0, -3, 0});
    Steps(rt, 100);
    EXPECT_LT(animal->transform()->position().y, -5.0f) << "falls through the ground it may not touch";
    EXPECT_NEAR(landed->transform()->position().y, 0.5f, 0.05f) << "other layers still land";
    EXPECT_FALSE(volume->GetComponent<Recorder>()->Count("enter:Animal"));
    EXPECT_EQ(volume->GetComponent<Recorder>()->Count("enter:Landed"), 0);

    // A layer change at run time takes effect: the matrix lets layer 0 meet layer 9.
    auto* late = Ball("Late", {10, 2, 0});
    late->layer = Physics::kAnimalLayer;
    // After 0.1 s Late has dropped only a few hundredths of a unit from y = 2, so its layer
    // changes while it is still in the air and it can land normally.
    Steps(rt, 5);
    late->layer = 0;
    Steps(rt, 100);
    EXPECT_NEAR(late->transform()->position().y, 0.5f, 0.05f);
  }
  Physics::ResetLayerCollisions();
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Physics::kAnimalLayer, 9));
}

TEST(PhysicsWorldTest, SceneReloadRebuildsWorldAndKeepsSurvivors) {
  Runtime rt;
  GameObject* keeper = nullptr;
  // The builder runs for the first load and again on reload, so each scene gets its own ground and
  // ball. The keeper is made outside it and would not be rebuilt.
  SceneManager::SetSceneBuilder([&] {
    Ground();
    Ball("Scene ball", {2, 3, 0});
  });
  SceneManager::LoadFirstScene();
  keeper = Ball("Keeper", {0, 10, 0}, RigidbodyDef{.useGravity = false});
  DontDestroyOnLoad(keeper);
  Steps(rt, 2);
  auto* world = rt.GetSystem<PhysicsWorld>();
  ASSERT_NE(world, nullptr);
  const int generation = world->generation();
  // The scene ball and the keeper. The ground has a collider but no Rigidbody and is not counted.
  EXPECT_EQ(world->bodyCount(), 2);
  // Set before the reload and not again afterwards, so the movement checked at the end shows that
  // the velocity was carried into the rebuilt world.
  keeper->GetComponent<Rigidbody>()->velocity({1, 0, 0});

  SceneManager::ReloadActiveScene();
  Steps(rt, 1);
  EXPECT_EQ(world->generation(), generation + 1);
  EXPECT_EQ(world->bodyCount(), 2) << "the new scene's ball and the survivor";
  // Measured after the reload, so the distance covers just the next 50 steps: one second at 1 unit
  // per second.
  const float x = keeper->transform()->position().x;
  Steps(rt, 50);
  EXPECT_NEAR(keeper->transform()->position().x - x, 1.0f, 0.05f) << "the survivor keeps moving";
}

TEST(PhysicsWorldTest, CopiesOfATemplateSimulateOnTheirOwn) {
  Runtime rt;
  Ground();
  GameObject* tpl = Templates::Create("Animal");
  tpl->AddComponent<Rigidbody>(RigidbodyDef{.mass = 2.0f, .constraints = RigidbodyConstraints::FreezeRotation});
  tpl->AddComponent<BoxCollider>(BoxColliderDef{.center = {0, 0.5f, 0}, .size = {2, 2, 2}, .isTrigger = true});
  tpl->AddComponent<Recorder>();
  auto* model = GameObject::Create("Model", tpl->transform());
  model->layer = Physics::kAnimalLayer;
  // Half the height of 1.6 is 0.8, the height at which the copies come to rest. The box on the
  // root is a trigger and does not hold them up, though it reaches below the capsule.
  model->AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.4f, .height = 1.6f});
  Steps(rt, 5);
  EXPECT_EQ(rt.GetSystem<PhysicsWorld>()->bodyCount(), 0) << "templates are not simulated";

  GameObject* a = Instantiate(tpl, Vector3(0, 3, 0), kQuaternionIdentity);
  // At 1.5 apart, the two trigger boxes, each reaching 1 unit, overlap by 0.5. The other copy's
  // capsule starts 1.1 away and stays outside the box, so "enter:Animal" comes from one trigger
  // meeting the other, named after the root object that holds it.
  GameObject* b = Instantiate(tpl, Vector3(1.5f, 3, 0), kQuaternionIdentity);
  Steps(rt, 150);
  EXPECT_NEAR(a->transform()->position().y, 0.8f, 0.05f);
  EXPECT_NEAR(b->transform()->position().y, 0.8f, 0.05f);
  EXPECT_FLOAT_EQ(a->GetComponent<Rigidbody>()->mass(), 2.0f);
  EXPECT_EQ(a->GetComponent<Recorder>()->Count("enter:Animal"), 1) << "the copies' volumes meet";
  EXPECT_TRUE(tpl->GetComponent<Recorder>()->calls.empty());
}

TEST(ColliderTest, SurfaceMaterialSetsBounceAndSlide) {
  Runtime rt;
  auto* ground = Ground();
  ground->GetComponent<BoxCollider>()->material(PhysicMaterial{.dynamicFriction = 0.5f, .staticFriction = 0.5f, .bounciness = 0.5f});
  struct Case {
    PhysicMaterial material;
    float x;
  };
  // Two balls dropped from 3 units, two crates shoved along the ground at 4 units per second.
  const PhysicMaterial dead{.bounciness = 0.0f}, bouncy{.bounciness = 1.0f};
  const PhysicMaterial grippy{.dynamicFriction = 1.0f, .staticFriction = 1.0f};
  const PhysicMaterial slick{.dynamicFriction = 0.0f, .staticFriction = 0.0f};
  std::vector<GameObject*> balls, crates;
  for (const Case& c : {Case{dead, 0}, Case{bouncy, 3}}) {
    auto* b = Ball("Ball", {c.x, 3, 0}, RigidbodyDef{.constraints = RigidbodyConstraints::FreezeRotation});
    b->GetComponent<SphereCollider>()->material(c.material);
    balls.push_back(b);
  }
  for (const Case& c : {Case{grippy, 0}, Case{slick, 3}}) {
    auto* crate = GameObject::Create("Crate");
    crate->transform()->position({c.x, 0.5f, 10});
    crate->AddComponent<BoxCollider>(BoxColliderDef{.material = c.material});
    // With rotation frozen the crates slide instead of tumbling, so the distance covered depends
    // on friction.
    crate->AddComponent<Rigidbody>(RigidbodyDef{.constraints = RigidbodyConstraints::FreezeRotation});
    crates.push_back(crate);
  }
  Steps(rt, 2);
  for (auto* c : crates) c->GetComponent<Rigidbody>()->velocity({0, 0, 4});

  float deadPeak = 0, bouncyPeak = 0;
  // The peaks are measured only after the first landing; otherwise the drop height of 3 would be
  // taken as the peak for both balls.
  Steps(rt, 45);  // both have landed
  for (int i = 0; i < 60; ++i) {
    rt.Step(kStep);
    deadPeak = std::max(deadPeak, balls[0]->transform()->position().y);
    bouncyPeak = std::max(bouncyPeak, balls[1]->transform()->position().y);
  }
  EXPECT_LT(deadPeak, 0.9f) << "bounciness 0 on a 0.5 ground bounces a little (average 0.25)";
  EXPECT_GT(bouncyPeak, deadPeak + 0.5f) << "bounciness 1 (average 0.75) bounces clearly higher";
  const float grippySlide = crates[0]->transform()->position().z - 10, slickSlide = crates[1]->transform()->position().z - 10;
  EXPECT_GT(slickSlide, grippySlide * 1.5f);
  // Guards the comparison above: if the grippy crate had not moved, almost any slide by the slick
  // one would pass it.
  EXPECT_GT(grippySlide, 0.5f);
}

TEST(TriggerTest, StayAtEveryFixedStepEvenWithSeveralStepsInOneFrame) {
  Runtime rt;
  auto* volume = Volume();
  auto* mover = Mover("Mover", 0.0f);
  Steps(rt, 1);
  auto* rec = volume->GetComponent<Recorder>();
  ASSERT_EQ(rec->Count("enter:Mover"), 1);
  // Taken after the first step so that only the stays of the slow frame are counted.
  const int before = rec->Count("stay:Mover");
  // 0.061 s holds three steps of 0.02. The extra 0.001 keeps rounding from leaving the frame just
  // short of the third step.
  rt.Step(3 * kStep + 0.001f);  // a slow frame: three fixed steps
  EXPECT_EQ(rec->Count("stay:Mover") - before, 3);
  EXPECT_EQ(mover->GetComponent<Recorder>()->Count("enter:Volume"), 1);
}

TEST(TriggerTest, HandlersThatDestroyTheOtherOrSwitchOffTheirOwnObject) {
  // One volume kills what enters it at once; the other switches its own object off.
  struct Killer : Component {
    void OnTriggerEnter(Collider* other) override { DestroyImmediate(other->gameObject()); }
  };
  struct Quitter : Component {
    void OnTriggerEnter(Collider*) override { gameObject()->SetActive(false); }
  };
  Runtime rt;
  auto* killer = Volume("Killer");
  killer->AddComponent<Killer>();
  auto* quitter = Volume("Quitter");
  quitter->transform()->position({10, 0, 0});
  quitter->AddComponent<Quitter>();
  auto* victim = Mover("Victim", 0.0f);
  auto* second = Mover("Second", 10.0f);
  // The victim is destroyed during the step, so its raw pointer must not be used afterwards. The
  // Ref gives null once the object is gone.
  Ref<GameObject> victimRef(victim);
  Steps(rt, 1);
  EXPECT_FALSE(victimRef.get());
  EXPECT_EQ(killer->GetComponent<Recorder>()->Count("exit:Victim"), 1);
  EXPECT_FALSE(quitter->activeSelf());
  // The volume switched itself off while handling its own enter. The other side must still get a
  // matched pair, one enter and one exit, and not an exit alone or nothing.
  EXPECT_EQ(second->GetComponent<Recorder>()->Count("enter:Quitter"), 1);
  EXPECT_EQ(second->GetComponent<Recorder>()->Count("exit:Quitter"), 1);
  Steps(rt, 3);
  EXPECT_EQ(rt.GetSystem<PhysicsWorld>()->contactCount(), 0);
  // Back on where it was: a fresh contact.
  quitter->SetActive(true);
  Steps(rt, 1);
  EXPECT_EQ(second->GetComponent<Recorder>()->Count("enter:Quitter"), 2);
}

TEST(TriggerTest, ColliderFollowsItsNewBodyWhenAnyAncestorIsReparented) {
 for (bool worldPositionStays : {false, true}) {
  SCOPED_TRACE(worldPositionStays);
  Runtime rt;
  auto* wall = GameObject::Create("Wall");
  wall->transform()->position({20, 0, 0});
  wall->AddComponent<BoxCollider>();
  auto* first = GameObject::Create("First");
  first->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
  auto* second = GameObject::Create("Second");
  auto* rb2 = second->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
  auto* onSecond = second->AddComponent<Recorder>();
  // A model (no body of its own) holding a trigger part, first carried by the first body.
  auto* model = GameObject::Create("Model", first->transform());
  auto* part = GameObject::Create("Part", model->transform());
  auto* trigger = part->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f, .isTrigger = true});
  Steps(rt, 2);
  // Moves the model and not the part that holds the collider, so the part's own parent stays the
  // same and the change of body has to be noticed from further up. Both bodies are at the origin,
  // so either value of worldPositionStays leaves the part in the same place.
  model->transform()->SetParent(second->transform(), worldPositionStays);
  Steps(rt, 1);
  second->transform()->position({20, 0, 0});  // carries the model onto the wall
  Steps(rt, 2);
  EXPECT_EQ(trigger->attachedRigidbody(), rb2);
  EXPECT_EQ(onSecond->Count("enter:Wall"), 1) << "the new body hears of the part's contacts";
 }
}

TEST(LayerTest, LayerChangeMidContactEndsAndRestartsIt) {
  Physics::IgnoreLayerCollision(Physics::kAnimalLayer, 9);
  {
    Runtime rt;
    auto* volume = Volume();
    auto* mover = Mover("Mover", 0.0f);
    auto* rec = volume->GetComponent<Recorder>();
    Steps(rt, 2);
    ASSERT_EQ(rec->Count("enter:Mover"), 1);
    volume->layer = 9;
    Steps(rt, 2);
    EXPECT_EQ(rec->Count("exit:Mover"), 0) << "layers 9 and 0 still meet";
    // Only the pair of kAnimalLayer and layer 9 was separated, so the volume's earlier change
    // changed nothing until the mover's layer completed the pair.
    mover->layer = Physics::kAnimalLayer;  // the body's layer now never meets the volume's
    Steps(rt, 3);
    EXPECT_EQ(rec->Count("exit:Mover"), 1);
    EXPECT_EQ(mover->GetComponent<Recorder>()->Count("exit:Volume"), 1);
    // Read after the exit. The count must stand still over the next steps, although the two shapes
    // still overlap fully.
    const int stays = rec->Count("stay:Mover");
    Steps(rt, 2);
    EXPECT_EQ(rec->Count("stay:Mover"), stays);
    mover->layer = 0;
    Steps(rt, 2);
    EXPECT_EQ(rec->Count("enter:Mover"), 2);
  }
  Physics::ResetLayerCollisions();
}

TEST(RigidbodyTest, DynamicBodyRidesAParentMovedEveryFrame) {
  // The island steered by setting its position, as a free body and as a kinematic one.
  for (bool kinematicIsland : {false, true}) {
    SCOPED_TRACE(kinematicIsland);
    Runtime rt;
    auto* island = GameObject::Create("Island");
    island->AddComponent<Rigidbody>(RigidbodyDef{
        .useGravity = false,
        .isKinematic = kinematicIsland,
        .constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY});
    auto* deck = GameObject::Create("Deck", island->transform());
    // The deck is 1 unit thick, so its top face is level with the island's origin. A capsule
    // standing on it has its centre at a local y of 1, and starting at 1.05 leaves it a small drop
    // to settle.
    deck->transform()->localPosition({0, -0.5f, 0});
    deck->AddComponent<BoxCollider>(BoxColliderDef{.size = {10, 1, 10}});
    auto* animal = GameObject::Create("Animal", island->transform());
    animal->transform()->localPosition({1, 1.05f, 0});
    animal->AddComponent<CapsuleCollider>();
    // The animal has a body of its own although it is a child of the island, so it is simulated
    // apart from it and also has to follow its parent's moves.
    animal->AddComponent<Rigidbody>(RigidbodyDef{.constraints = RigidbodyConstraints::FreezeRotation});
    Steps(rt, 30);
    EXPECT_NEAR(animal->transform()->localPosition().y, 1.0f, 0.1f) << "at rest before the island moves";
    for (int i = 0; i < 150; ++i) {
      // 150 moves of (0.05, 0, 0.02) bring the island to x = 7.5 and z = 3. The animal is checked
      // in local space, where being carried correctly means hardly changing at all.
      island->transform()->position(island->transform()->position() + Vector3(0.05f, 0, 0.02f));
      rt.Step(kStep);
    }
    EXPECT_NEAR(island->transform()->position().x, 7.5f, 0.05f);
    const Vector3 local = animal->transform()->localPosition();
    EXPECT_NEAR(local.x, 1.0f, 0.2f) << "carried along once, not left behind or dragged ahead";
    EXPECT_NEAR(local.y, 1.0f, 0.1f) << "stands on the deck";
    EXPECT_NEAR(local.z, 0.0f, 0.2f);
  }
}

// Handlers that change their own object's component list mid-delivery: a component added
// hears the same call in that step, one destroyed before its turn hears nothing.
namespace {
struct StayAdder : Component {
  Recorder* added = nullptr;
  void OnTriggerStay(Collider*) override {
    // Adds one recorder on the first stay and no more. This grows the object's component list
    // while the call is being handed round to it.
    if (!added) added = gameObject()->AddComponent<Recorder>();
  }
};
struct StayKiller : Component {
  Component* victim = nullptr;
  void OnTriggerStay(Collider*) override {
    if (victim) DestroyImmediate(victim);
    // Cleared because the component is gone after the first stay; without this the next stay would
    // destroy it again through a dangling pointer.
    victim = nullptr;
  }
};
}  // namespace

TEST(TriggerTest, ComponentsAddedOrDestroyedByAHandlerMidDelivery) {
  Runtime rt;
  auto* volume = GameObject::Create("Volume");
  volume->AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 2, 2}, .isTrigger = true});
  auto* adder = volume->AddComponent<StayAdder>();
  auto* killer = volume->AddComponent<StayKiller>();
  // Added after the killer, so on the first stay it is destroyed before its turn comes. It has
  // heard only the enter of the step before.
  killer->victim = volume->AddComponent<Recorder>();
  auto* mover = Mover("Mover", 0.0f);
  Steps(rt, 3);  // enter, then two stays
  ASSERT_NE(adder->added, nullptr);
  // The recorder is created during the first stay, in step two. It hears that stay and the one in
  // step three, but no enter, since that came before it existed.
  EXPECT_EQ(adder->added->calls, (std::vector<std::string>{"stay:Mover", "stay:Mover"}));
  EXPECT_EQ(volume->GetComponents<Recorder>().size(), 1u) << "the victim is gone";
  // The mover's component list does not change, so changes on the volume's side must neither
  // repeat nor drop a call here.
  EXPECT_EQ(mover->GetComponent<Recorder>()->calls,
            (std::vector<std::string>{"enter:Volume", "stay:Volume", "stay:Volume"}))
      << "the other side hears each call once";
}
