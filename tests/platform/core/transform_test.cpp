// Transform hierarchy, world conventions and the math helpers the game leans on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {
// Checks poses against values worked out by hand, within a small tolerance per axis, and runs the
// damping helpers for 600 frames to see that they settle. The hierarchy tests build their objects
// under a local Runtime, change a parent or a local pose, and read the world pose back. A 90
// degree turn about the up axis recurs because it swaps axes, so a wrong sign or order shows up at
// once.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, HeadingConventionAndDirections) {
  Runtime rt;
  auto* go = GameObject::Create("A");
  go->transform()->rotation(math::AngleAxis(90.0f, kVectorUp));
  ExpectNear(go->transform()->forward(), {1, 0, 0});
  ExpectNear(go->transform()->right(), {0, 0, -1});
  ExpectNear(go->transform()->up(), {0, 1, 0});
  // Headings are measured from +z towards +x, so 30 degrees gives (0.5, 0, 0.866).
  ExpectNear(math::HeadingDirection(30.0f), {std::sin(30.0f * math::kDeg2Rad), 0, std::cos(30.0f * math::kDeg2Rad)});
  EXPECT_NEAR(go->transform()->eulerAngles().y, 90.0f, 1e-3f);
  ExpectNear(math::LookRotation({0, 0, -1}) * kVectorForward, {0, 0, -1});
  EXPECT_NEAR(math::Angle(Vector3(1, 0, 0), Vector3(0, 0, 1)), 90.0f, 1e-4f);
  Vector3 e = math::ToEuler(math::Euler(20, 40, 10));
  ExpectNear(e, {20, 40, 10}, 1e-3f);
}

TEST(TransformTest, SetParentKeepsOrNotTheWorldPose) {
  Runtime rt;
  auto* parent = GameObject::Create("P");
  parent->transform()->position({10, 0, 0});
  parent->transform()->rotation(math::AngleAxis(90.0f, kVectorUp));
  parent->transform()->localScale({2, 2, 2});
  auto* child = GameObject::Create("C");
  child->transform()->position({10, 0, 4});

  child->transform()->SetParent(parent->transform(), true);
  ExpectNear(child->transform()->position(), {10, 0, 4});
  // The child lies 4 along world z from the parent. The parent's right axis points to -z, so that
  // is -4 on local x, halved by the scale of 2.
  ExpectNear(child->transform()->localPosition(), {-2, 0, 0});
  ExpectNear(child->transform()->lossyScale(), {1, 1, 1});
  // One unit forward is doubled to 2, turned onto +x and moved by 10, giving 12.
  ExpectNear(parent->transform()->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});

  child->transform()->SetParent(nullptr, false);
  ExpectNear(child->transform()->position(), {-2, 0, 0});  // local pose kept, now relative to the world
  EXPECT_EQ(rt.activeScene()->rootCount(), 2);

  parent->transform()->position({0, 0, 0});
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->position(), {0, 0, 4});  // (-2,0,0) turned 90 degrees and doubled
}

TEST(TransformTest, ChildOrderIsStableAndMovingAParentMovesTheChildren) {
  Runtime rt;
  auto* root = GameObject::Create("Root");
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c"}) kids.push_back(GameObject::Create(n, root->transform()));
  kids[2]->transform()->SetSiblingIndex(0);
  EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name, "c");
  EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name, "a");
  kids[1]->transform()->localPosition({0, 0, 1});
  // Taken after the child's own last change, so only the move of the root can raise it.
  uint64_t stamp = kids[1]->transform()->changeStamp();
  root->transform()->position({5, 0, 0});
  EXPECT_GT(kids[1]->transform()->changeStamp(), stamp);
  ExpectNear(kids[1]->transform()->position(), {5, 0, 1});
  // Puts a below b, which is below the root; hanging the root under a would then close a loop.
  kids[0]->transform()->SetParent(kids[1]->transform());
  root->transform()->SetParent(kids[0]->transform());  // would make a cycle: refused
  EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float from, to, smoothTime;
  };
  for (Case c : {Case{0, 10, 0.3f}, Case{5, -3, 1.0f}, Case{100, 101, 0.05f}}) {
    // The speed v is carried from one call to the next, so it lives outside the loop and starts at
    // zero for each case.
    float v = 0.0f, x = c.from;
    float prevDist = std::fabs(c.to - c.from);
    for (int i = 0; i < 600; ++i) {
      x = math::SmoothDamp(x, c.to, v, c.smoothTime, 1.0f / 60.0f);
      float d = std::fabs(c.to - x);
      // The distance may never grow from step to step, apart from a little float rounding.
      EXPECT_LE(d, prevDist + 1e-5f);
      EXPECT_TRUE(c.to > c.from ? x <= c.to : x >= c.to) << "overshot at step " << i;
      prevDist = d;
    }
    EXPECT_NEAR(x, c.to, 1e-3f);
  }
  Vector3 vel(0.0f), p(0.0f);
  for (int i = 0; i < 600; ++i) p = math::SmoothDamp(p, Vector3(3, 0, 4), vel, 0.2f, 1.0f / 60.0f);
  ExpectNear(p, {3, 0, 4}, 1e-3f);
  float av = 0.0f, a = 350.0f;
  for (int i = 0; i < 600; ++i) a = math::SmoothDampAngle(a, 10.0f, av, 0.2f, 1.0f / 60.0f);
  // The short way from 350 to 10 is +20, so the angle may settle near 370; comparing the
  // difference instead of the raw value accepts that.
  EXPECT_NEAR(math::DeltaAngle(a, 10.0f), 0.0f, 1e-2f) << "takes the short way round through 360";
}
