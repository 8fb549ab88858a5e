// Where the bot sails next: rescues and food before fights, only fights its shown power wins,
// and the nearest of a kind.
#include <gtest/gtest.h>

#include <vector>

#include "content/bot/Autoplay.h"

namespace {

using content::bot::ChooseTarget;
using content::bot::Sighting;
using Kind = Sighting::Kind;

// Power defaults to -1, the value for no number shown, so pieces, food and rescues can leave it
// out.
Sighting At(Kind kind, float x, float z, int power = -1) { return Sighting{kind, x, z, power}; }

TEST(AutoplayChoiceTest, PicksByKindThenDistanceAndFightsOnlyWeakerIslands) {
  struct Case {
    const char* what;
    std::vector<Sighting> seen;
    int ourPower;
    // The index into seen of the expected target, or -1 when nothing should be chosen.
    int want;
    float from = 0.0f;  // we sail at (from, from)
  };
  // Every row places the right answer against a tempting wrong one. In the second, the rescue 40
  // away beats an enemy at distance 1 and a piece at 2. In the last, from (90, 90), the piece at
  // the origin is about 127 away and the one at (100, 100) about 14, so index 1 wins; measured
  // from the origin it would be index 0.
  const std::vector<Case> cases = {
      {"nothing on the water", {}, 50, -1},
      {"a far rescue before a near weak enemy and a near piece",
       {At(Kind::Enemy, 1, 0, 10), At(Kind::Piece, 0, 2), At(Kind::Rescue, 0, -40)}, 50, 2},
      {"food counts as a rescue: the nearer one", {At(Kind::Rescue, 30, 0), At(Kind::Food, 0, 20)}, 50, 1},
      {"with no rescue, the nearer weaker enemy before a piece",
       {At(Kind::Enemy, 0, 30, 49), At(Kind::Piece, 0, 1), At(Kind::Enemy, 0, -20, 10)}, 50, 2},
      {"an even fight is not taken", {At(Kind::Enemy, 0, 5, 50), At(Kind::Piece, 0, 60)}, 50, 1},
      {"a stronger enemy is not taken, even alone", {At(Kind::Enemy, 0, 5, 80)}, 50, -1},
      {"an enemy with no bubble shown is not taken", {At(Kind::Enemy, 0, 5, -1)}, 50, -1},
      {"no fight while our own bubble shows nothing", {At(Kind::Enemy, 0, 5, 1)}, -1, -1},
      {"distance is measured from where we are", {At(Kind::Piece, 0, 0), At(Kind::Piece, 100, 100)}, 50, 1, 90.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseTarget(c.seen, c.from, c.from, c.ourPower), c.want) << c.what;
}

}  // namespace
