// Curve evaluation: Hermite segments with tangents, clamping, key insertion and the helpers.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/AnimationCurve.h"

using namespace platform;

TEST(AnimationCurveTest, HermiteSegmentUsesTangentsPerUnitTime) {
  // Over a 2 s segment the tangents are scaled by the segment length; values worked out by hand.
  const AnimationCurve curve{{0.0f, 1.0f, 0.0f, 2.0f}, {2.0f, 3.0f, -1.0f, 0.0f}};
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.75f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.96875f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 3.0f);
}

TEST(AnimationCurveTest, ClampsOutsideAndPassesThroughKeys) {
  AnimationCurve curve;
  EXPECT_EQ(curve.Evaluate(1.0f), 0.0f);
  // Added out of order; the keys end up sorted.
  EXPECT_EQ(curve.AddKey(2.0f, 5.0f), 0);
  EXPECT_EQ(curve.AddKey(0.0f, 1.0f), 0);
  EXPECT_EQ(curve.AddKey(Keyframe{1.0f, 4.0f, 3.0f, -3.0f}), 1);
  EXPECT_EQ(curve.AddKey(1.0f, 9.0f), -1);  // a key already sits at t = 1
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys[0].time, 0.0f);
  EXPECT_EQ(curve.keys[2].time, 2.0f);

  EXPECT_FLOAT_EQ(curve.Evaluate(-10.0f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 4.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(10.0f), 5.0f);
  // Second segment: flat end at 5, leaving the middle key with slope -3 (dips below 4 first).
  EXPECT_LT(curve.Evaluate(1.05f), 4.0f);
  const AnimationCurve single{Keyframe{3.0f, 7.0f}};
  EXPECT_EQ(single.Evaluate(-1.0f), 7.0f);
}

TEST(AnimationCurveTest, Helpers) {
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 7.5f);

  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 1.5625f);  // 10 * (3s^2 - 2s^3)
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 5.0f);

  const AnimationCurve flat = AnimationCurve::Constant(0.0f, 4.0f, 2.5f);
  EXPECT_FLOAT_EQ(flat.Evaluate(1.3f), 2.5f);
  EXPECT_FLOAT_EQ(flat.Evaluate(9.0f), 2.5f);

  // An infinite tangent makes a step that holds the left value.
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 2.0f, 0.0f, 0.0f}};
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
}
