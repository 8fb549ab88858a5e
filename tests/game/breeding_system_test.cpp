// Mating on the main island of the real game scene: which pair a check picks, the gates that
// hold it (full island, battle), the mating itself with the newborn it ends in, a mating cut
// short by a lost partner, and the cool-down that holds passive growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "animals/BaseAnimal.h"
#include "animals/BreedingSystem.h"
#include "content/data/DesignDataLoader.h"
#include "designdata/GoogleDataSync.h"
#include "islands/IslandControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "support/ContentFixture.h"

using game::BaseAnimal;
using game::BreedingSystem;
using game::IslandControl;
using testing_support::ContentFixture;
using Size = BaseAnimal::Size;
using Ref = platform::Ref<BaseAnimal>;

namespace {

// Level 7: two Sheep on the main island, no tutorial. Started, with the system's own checks
// held off until a test lets them run.
struct Breeding {
  ContentFixture f;
  IslandControl* main = nullptr;
  BreedingSystem* system = nullptr;

  // ASSERT_* can't be used in a constructor, so failures here are only recorded and the body runs
  // on; that is why the two writes at the end check their pointers first. The steps keep their
  // order: the scene gets two frames before the start press, then a second to get going, and only
  // then are the island and the system looked up.
  Breeding() : f(Options()) {
    EXPECT_EQ(f.status(), 0) << f.error();
    f.Step(2);
    EXPECT_TRUE(ContentFixture::PressStart());
    f.StepSeconds(1.0f);
    main = IslandControl::Instance.get();
    system = ContentFixture::Find<BreedingSystem>("BreedingSystem");
    EXPECT_NE(main, nullptr);
    EXPECT_NE(system, nullptr);
    // The timer holds a moment on the game clock, not a remaining time, so a far future value
    // keeps the check from coming due until StartMating() moves it.
    if (system) system->breedingTimer = 1e9;
    // Room for far more animals than a test adds, so the full-island gate stays open unless a test
    // lowers the limit.
    if (main) main->maxAnimalAmount = 100;
  }
  static testing_support::ContentOptions Options() {
    testing_support::ContentOptions o;
    o.level = 7;
    return o;
  }

  // A new ally of `species` on the main island at `size`.
  BaseAnimal* Add(const std::string& species, Size size) {
    // The size is written after creation, over whatever the island gave the animal. A failed
    // creation is reported and null is returned, so callers that dereference the result rely on
    // the species being in the shipped data.
    BaseAnimal* a = main->GetAdsAnimal(content::ShippedData()->FindCreature(species), main->GetSpawnPos());
    EXPECT_NE(a, nullptr) << species;
    if (a) a->size = size;
    return a;
  }
  // Every animal on the main island set to `size`.
  void GrowAll(Size size) {
    // Entries can be empty refs once an animal has been destroyed, so each is tested before the
    // write.
    for (const Ref& a : main->animals)
      if (a) a->size = size;
  }
  // Lets the system check now and steps until a mating is under way (at most `seconds`).
  bool StartMating(float seconds = 1.0f) {
    // Zero lies in the past, so the check is due on the next frame. The loop counts 60 frames a
    // second, so the default waits at most 60 steps and stops on the first one that shows a
    // mating. A false result means that a gate or the lack of a pair held for the whole wait.
    system->breedingTimer = 0.0;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !system->isBreeding; ++i) f.Step();
    return system->isBreeding;
  }
};

// Comparing names instead of refs makes a failed check print readable lists; a destroyed animal
// shows as a placeholder instead of being dereferenced.
std::vector<std::string> Names(const std::vector<Ref>& list) {
  std::vector<std::string> out;
  for (const Ref& a : list) out.push_back(a ? a->gameObject()->name : "<gone>");
  return out;
}

}  // namespace

TEST(BreedingSystemTest, TheCheckPicksTheFirstSpeciesThatOccursTwiceAndItsFirstTwoInListOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Size>> animals;
    bool ignoreSize;
    std::vector<int> partners;  // indices into `animals`
  };
  // The order of first appearance decides, not which pair is complete first: in Sheep, Pig, Pig,
  // Sheep the Pigs are complete at index 2, yet the Sheep at 0 and 3 mate. Size S is passed over
  // unless sizes are ignored, and M pairs with L, so M, S, L of one species gives 0 and 2.
  const std::vector<Case> cases = {
      {"two S", {{"Sheep", Size::S}, {"Sheep", Size::S}}, false, {}},
      {"two S, size ignored", {{"Sheep", Size::S}, {"Sheep", Size::S}}, true, {0, 1}},
      {"an M and an L", {{"Pig", Size::M}, {"Pig", Size::L}}, false, {0, 1}},
      {"one of each", {{"Pig", Size::M}, {"Sheep", Size::L}}, false, {}},
      {"A Sheep, B Pig, C Pig, D Sheep",
       {{"Sheep", Size::M}, {"Pig", Size::M}, {"Pig", Size::M}, {"Sheep", Size::M}}, false, {0, 3}},
      {"an S between two grown", {{"Pig", Size::M}, {"Pig", Size::S}, {"Pig", Size::L}}, false, {0, 2}},
      {"three of a kind", {{"Pig", Size::M}, {"Pig", Size::M}, {"Pig", Size::M}}, false, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case, as a mating leaves cool-downs and a running state behind that
    // would spoil the next one.
    Breeding b;
    b.system->_isIgnoreSize = c.ignoreSize;
    std::vector<Ref> list;
    for (const auto& [species, size] : c.animals) list.emplace_back(b.Add(species, size));
    // Called directly with the case's own list, so the timer plays no part and the two Sheep the
    // scene starts with are not among the candidates.
    b.system->BreedingCheck(list);

    std::vector<Ref> expected;
    for (int i : c.partners) expected.push_back(list[static_cast<size_t>(i)]);
    EXPECT_EQ(Names(b.system->pregnantAnimals), Names(expected));
    EXPECT_EQ(b.system->isBreeding, !c.partners.empty());
    // The animals left out are checked as well: they must have no cool-down and must not be in the
    // breeding state. No frame has run since the check, so a partner's cool-down still has its
    // full value.
    for (size_t i = 0; i < list.size(); ++i) {
      const bool partner = std::find(expected.begin(), expected.end(), list[i]) != expected.end();
      EXPECT_FLOAT_EQ(list[i]->pregnantCD, partner ? b.system->_breedingCD : 0.0f) << "animal " << i;
      EXPECT_EQ(list[i]->state() == BaseAnimal::State::Breeding, partner) << "animal " << i;
    }
  }
}

TEST(BreedingSystemTest, AFullIslandOrABattleStartsNoMatingButAMatingUnderWayStillEndsInABirth) {
  Breeding b;
  b.GrowAll(Size::M);
  // With the limit equal to the present count the island is already full: two animals, limit two.
  b.main->maxAnimalAmount = b.main->animalsCount();
  EXPECT_FALSE(b.StartMating(6.0f)) << "a full island never mates";
  // Lifted again, so that in the next part the battle is the only gate left.
  b.main->maxAnimalAmount = 100;

  b.main->ChangeIslandState(IslandControl::IslandState::Battle);
  EXPECT_FALSE(b.StartMating(6.0f)) << "no mating starts in battle";
  // The blocked checks must not have charged anyone a cool-down, or the mating further down could
  // not start.
  for (const Ref& a : b.main->animals) EXPECT_FLOAT_EQ(a->pregnantCD, 0.0f);

  // The same two animals now mate at once, which shows that the gates held them back and not their
  // own condition.
  b.main->ChangeIslandState(IslandControl::IslandState::Idle);
  ASSERT_TRUE(b.StartMating());
  const int before = b.main->animalsCount();
  b.main->ChangeIslandState(IslandControl::IslandState::Battle);
  // The birth comes 0.35 s after the mating time and the pair settles for another 0.1 s, so 0.6 s
  // leaves 0.15 s to spare.
  b.f.StepSeconds(b.system->mateDuration + 0.6f);
  EXPECT_FALSE(b.system->isBreeding);
  EXPECT_EQ(b.main->animalsCount(), before + 1) << "the battle does not stop a mating under way";
}

TEST(BreedingSystemTest, PartnersFaceEachOtherAndTheNewbornJoinsTheMainIslandNearTheirMidpoint) {
  Breeding b;
  ASSERT_EQ(b.main->animalsCount(), 2);
  b.GrowAll(Size::M);
  // Apart, and facing away from each other, so the turn shows.
  b.main->animals[0]->transform()->position({-3, 0, 0});
  b.main->animals[1]->transform()->position({3, 0, 0});
  b.main->animals[0]->transform()->rotation(platform::math::Euler(0, -90, 0));
  b.main->animals[1]->transform()->rotation(platform::math::Euler(0, 90, 0));
  // Read before the mating starts, so the measured time also holds the frame or so until the check
  // runs; the tolerance of 0.1 s, six frames, covers that.
  const double start = platform::Time::time();
  ASSERT_TRUE(b.StartMating());
  // StartMating() had set the timer to zero, so a value one matingCD ahead of now can only come
  // from the system scheduling its next check.
  EXPECT_NEAR(b.system->breedingTimer, platform::Time::time() + b.system->matingCD, 0.05);
  const Ref p0 = b.system->pregnantAnimals[0], p1 = b.system->pregnantAnimals[1];
  EXPECT_EQ(p0->state(), BaseAnimal::State::Breeding);
  EXPECT_FLOAT_EQ(b.system->_breedingCD, 15.0f) << "from the shipped settings";

  while (b.system->matchTimerCount > 0.0f) b.f.Step();
  EXPECT_NEAR(platform::Time::time() - start, b.system->mateDuration, 0.1);
  const platform::Vector3 a = p0->transform()->position(), c = p1->transform()->position();
  // Points from the first partner to the second. The first must look along it and the second
  // against it; a cosine of 0.95 allows about 18 degrees of error.
  const platform::Vector3 toP1 = platform::math::Normalized(c - a);
  EXPECT_GT(glm::dot(p0->transform()->forward(), toP1), 0.95f);
  EXPECT_LT(glm::dot(p1->transform()->forward(), toP1), -0.95f);
  EXPECT_EQ(b.main->animalsCount(), 2) << "no birth before 0.35 s";

  const int power = b.main->islandPower;
  // Lands between the birth at 0.35 s and the end of settling at 0.45 s, so the newborn is there
  // while isBreeding still holds.
  b.f.StepSeconds(0.4f);
  ASSERT_EQ(b.main->animalsCount(), 3);
  // The newborn is appended to the island's list, so it is the last entry.
  BaseAnimal* baby = b.main->animals.back().get();
  ASSERT_NE(baby, nullptr);
  EXPECT_EQ(baby->creatureData->creatureName, "Sheep");
  EXPECT_EQ(baby->type, BaseAnimal::Type::Ally);
  EXPECT_EQ(baby->itsIsland.get(), b.main);
  EXPECT_TRUE(baby->transform()->IsChildOf(b.main->spawnParent.get()));
  // Halfway between the partners: with x at -3 and 3 this gives 3 + (-6) * 0.5 = 0. Only the
  // ground distance counts, and the small addition absorbs float rounding.
  const platform::Vector3 mid = c + (a - c) * 0.5f, at = baby->transform()->position();
  EXPECT_LE(std::hypot(at.x - mid.x, at.z - mid.z), 3.0f + 1e-3f);
  // The stored power must match a fresh calculation, so the birth has to update it and not just
  // extend the list.
  EXPECT_EQ(b.main->islandPower, b.main->GetIslandPower());
  EXPECT_GT(b.main->islandPower, power);
  EXPECT_TRUE(b.system->isBreeding) << "settles for 0.1 s";

  // Brings the time since the mating ran out to 0.55 s, past the end of settling.
  b.f.StepSeconds(0.15f);
  EXPECT_FALSE(b.system->isBreeding);
  for (BaseAnimal* animal : {p0.get(), p1.get(), baby}) EXPECT_EQ(animal->state(), BaseAnimal::State::Idling);
  // The cool-down runs from the end of the mating, so the pair waits its next check out.
  EXPECT_GT(p0->pregnantCD, b.system->_breedingCD - 0.5f);
  // The timer is made due again, so what holds is the cool-down: both partners have one, and the
  // newborn alone makes no pair.
  EXPECT_FALSE(b.StartMating(1.0f));

  const platform::Json snap = ContentFixture::Snapshot();
  // Points into `snap`, which therefore has to outlive it.
  const platform::Json* state = nullptr;
  for (const platform::Json& o : snap["objects"])
    if (o["components"].contains("BreedingSystem")) state = &o["components"]["BreedingSystem"];
  ASSERT_NE(state, nullptr);
  // The list keeps the last pair after the mating is over; only isBreeding tells whether one is
  // running.
  ASSERT_EQ((*state)["pregnantAnimals"].size(), 2u);
  EXPECT_EQ((*state)["pregnantAnimals"][0], platform::PathOf(p0.get()));
  EXPECT_EQ((*state)["isBreeding"], false);
  EXPECT_EQ((*state)["mateDuration"], b.system->mateDuration);
}

TEST(BreedingSystemTest, InTheWalkingVariantThePartnersMeetBeforeTheBirth) {
  Breeding b;
  ASSERT_EQ(b.main->animalsCount(), 2);
  b.GrowAll(Size::M);
  b.system->_isWalkToGiveBirth = true;
  b.main->animals[0]->transform()->position({-5, 0, 0});
  b.main->animals[1]->transform()->position({5, 0, 0});
  ASSERT_TRUE(b.StartMating());
  const Ref p0 = b.system->pregnantAnimals[0], p1 = b.system->pregnantAnimals[1];
  while (b.system->matchTimerCount > 0.0f) b.f.Step();
  b.f.Step();
  // When the mating time runs out the pair is still well apart, so in this variant the birth has
  // to wait for the walk.
  EXPECT_GT(platform::math::Distance(p0->transform()->position(), p1->transform()->position()), 6.0f);
  // Capped at 600 frames, so a pair that never meets fails the assertion below instead of hanging
  // the test.
  for (int i = 0; i < 60 * 10 && b.main->animalsCount() == 2; ++i) b.f.Step();
  ASSERT_EQ(b.main->animalsCount(), 3) << "they reach each other and the newborn comes";
  EXPECT_LE(platform::math::Distance(p0->transform()->position(), p1->transform()->position()), 6.5f);
  b.f.StepSeconds(0.2f);
  EXPECT_FALSE(b.system->isBreeding);
}

TEST(BreedingSystemTest, ALostPartnerEndsTheMatingWithoutABirthAndFreesTheOther) {
  Breeding b;
  b.GrowAll(Size::L);
  ASSERT_TRUE(b.StartMating());
  const Ref p0 = b.system->pregnantAnimals[0], p1 = b.system->pregnantAnimals[1];
  b.f.StepSeconds(1.0f);
  // The ref in p1 goes empty once the object is destroyed, so only p0 may be used from here on.
  platform::Destroy(p1->gameObject());
  b.f.Step(2);
  EXPECT_FALSE(b.system->isBreeding);
  EXPECT_EQ(p0->state(), BaseAnimal::State::Idling);
  // A full mating time more, so that a birth which was merely delayed would show up as well.
  b.f.StepSeconds(b.system->mateDuration);
  int alive = 0;
  // The list may still hold the lost partner's empty ref, so live entries are counted instead of
  // taking the list's length. Two less one leaves one; a newborn would make it two.
  for (const Ref& a : b.main->animals) alive += a ? 1 : 0;
  EXPECT_EQ(alive, 1) << "no newborn";
}

TEST(BreedingSystemTest, ACoolingDownAnimalDoesNotGrowByItself) {
  Breeding b;
  ASSERT_EQ(b.main->animalsCount(), 2);
  BaseAnimal* cooling = b.main->animals[0].get();
  BaseAnimal* free = b.main->animals[1].get();
  // Far longer than the 40 s stepped below, so the animal is cooling down the whole time.
  cooling->pregnantCD = 1000.0f;
  const float timer = cooling->passiveGrowthTimer;
  // Past the first passive growth threshold of the shipped settings (35 s).
  b.f.StepSeconds(40.0f);
  // The other Sheep is the control: it grows from S to M in the same time, so growth does run and
  // the cool-down is what stops it.
  EXPECT_EQ(free->size, Size::M);
  EXPECT_EQ(cooling->size, Size::S);
  EXPECT_FLOAT_EQ(cooling->passiveGrowthTimer, timer) << "its time does not count";
}
