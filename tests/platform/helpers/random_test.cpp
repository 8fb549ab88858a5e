// The shared random source: bounds of every draw, uniformity of the disc and ball draws, and
// reproducible sequences.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "platform/core/Random.h"

using namespace platform;

TEST(RandomTest, WholeNumbersExcludeTheUpperBound) {
  Random::InitState(1);
  struct Case {
    int a, b;
  };
  for (const Case c : {Case{0, 3}, Case{-3, 2}, Case{5, 6}, Case{-10, -7}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int r = Random::Range(c.a, c.b);
      ASSERT_GE(r, c.a) << c.a << ".." << c.b;
      ASSERT_LT(r, c.b) << c.a << ".." << c.b;
      seen.insert(r);
    }
    // Every value from a to b - 1 comes up, the lower bound included.
    EXPECT_EQ(static_cast<int>(seen.size()), c.b - c.a) << c.a << ".." << c.b;
    EXPECT_EQ(*seen.begin(), c.a);
  }
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(7, 2), 7);
  // The widest span must not overflow.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, RealsStayInsideTheirRange) {
  Random::InitState(2);
  struct Case {
    float a, b;
  };
  for (const Case c : {Case{0.1f, 0.3f}, Case{-5.0f, 5.0f}, Case{2.0f, -1.0f}, Case{1.5f, 1.5f}}) {
    const float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
    float minSeen = hi, maxSeen = lo;
    for (int i = 0; i < 20000; ++i) {
      const float r = Random::Range(c.a, c.b);
      ASSERT_GE(r, lo);
      ASSERT_LE(r, hi);
      minSeen = std::fmin(minSeen, r);
      maxSeen = std::fmax(maxSeen, r);
    }
    // Spread over the whole range, not stuck in a corner of it.
    EXPECT_LT(minSeen, lo + 0.01f * (hi - lo) + 1e-6f);
    EXPECT_GT(maxSeen, hi - 0.01f * (hi - lo) - 1e-6f);
  }
}

TEST(RandomTest, ValueReachesBothEnds) {
  // One draw in 2^24 is exactly 0 (or 1); 2^26 draws from this seed meet both.
  Random::InitState(3);
  bool zero = false, one = false;
  for (int i = 0; i < (1 << 26) && !(zero && one); ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    zero = zero || v == 0.0f;
    one = one || v == 1.0f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(RandomTest, DiscAndBallDrawsAreInsideAndUniform) {
  Random::InitState(4);
  const int n = 20000;
  int circleInner = 0, sphereInner = 0;
  Vector2 circleSum{0.0f};
  for (int i = 0; i < n; ++i) {
    const Vector2 c = Random::insideUnitCircle();
    ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
    circleSum += c;
    circleInner += glm::length(c) <= 0.5f;
    const Vector3 s = Random::insideUnitSphere();
    ASSERT_LE(glm::length(s), 1.0f + 1e-6f);
    sphereInner += glm::length(s) <= 0.5f;
    ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
  }
  // Uniform over the area: the inner half radius holds a quarter of a disc's points and an
  // eighth of a ball's. Drawing the radius uniformly would put half of them there.
  EXPECT_NEAR(circleInner / double(n), 0.25, 0.02);
  EXPECT_NEAR(sphereInner / double(n), 0.125, 0.015);
  EXPECT_NEAR(circleSum.x / n, 0.0f, 0.02f);
  EXPECT_NEAR(circleSum.y / n, 0.0f, 0.02f);
}

TEST(RandomTest, ASeedGivesTheSameSequenceEverywhere) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 10; ++i) {
      out.push_back(float(Random::Range(0, 1000)));
      out.push_back(Random::Range(-1.0f, 1.0f));
      out.push_back(Random::insideUnitCircle().x);
    }
    return out;
  };
  Random::InitState(42);
  EXPECT_EQ(Random::seed(), 42u);
  const auto first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
  Random::InitState(43);
  EXPECT_NE(draw(), first);

  // Fixed outputs of the documented generator (xoshiro128** seeded by splitmix64), computed
  // independently: a change here changes every seeded run.
  Random::InitState(42);
  EXPECT_EQ(Random::NextUInt(), 0x69e85a2au);
  EXPECT_EQ(Random::NextUInt(), 0xf843fad0u);
  EXPECT_EQ(Random::NextUInt(), 0x0105185fu);
  Random::InitState(7);
  std::vector<int> ranges;
  for (int i = 0; i < 8; ++i) ranges.push_back(Random::Range(0, 100));
  EXPECT_EQ(ranges, (std::vector<int>{69, 24, 42, 40, 66, 51, 78, 94}));
}
