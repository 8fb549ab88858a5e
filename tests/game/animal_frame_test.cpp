// An animal's life frame by frame: roaming on its island, the pause flag, the request for a new
// opponent, the close-combat chase, passive growth, and its contacts with water, island areas
// and the edge.
#include <gtest/gtest.h>

#include "animal_fixture.h"
#include "animals/EmoteController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace game;
using animal_test::AnimalWorld;
using platform::Vector3;

TEST(AnimalFrameTest, OnlyAnimalsOfEnemyAndMainIslandsRoam) {
  using IT = IslandBase::IslandType;
  struct Case {
    IT island;
    bool roams;
  };
  for (Case c : {Case{IT::Main, true}, Case{IT::Enemy, true}, Case{IT::Piece, false}, Case{IT::Saving, false},
                 Case{IT::Food, false}, Case{IT::Coin, false}}) {
    AnimalWorld w;
    w.s.island->type = c.island;
    MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally, {1, 0, 0}, w.s.island->AnimalGroup.get());
    a->itsIsland = w.s.island;
    // Read before the step because roamCD holds an absolute time, not a remaining one: the next
    // move falls 3 to 5 s after this moment, with 0.02 s allowed for the frame itself.
    const double start = platform::Time::time();
    w.s.rt.Step();
    ASSERT_EQ(static_cast<bool>(a->roamTracker), c.roams) << IslandBase::IslandTypeName(c.island);
    if (!c.roams) continue;

    EXPECT_EQ(a->roamTracker->gameObject()->name, a->gameObject()->name + "_tracker");
    // The tracker is a sibling of the animal, so the animal can walk toward it without dragging it
    // along. It also means that destroying the animal does not remove it through the hierarchy.
    EXPECT_EQ(a->roamTracker->parent(), a->transform()->parent());
    EXPECT_GE(a->roamCD, start + 3.0);
    EXPECT_LE(a->roamCD, start + 5.0 + 0.02);
    EXPECT_LE(glm::length(a->roamTracker->position() - w.s.island->transform()->position()), 3.0f + 1e-4f);
    // Agent and obstacle take turns: while the animal walks the agent is on and the obstacle off,
    // and the timed stop swaps them.
    EXPECT_TRUE(a->_agent->enabled());
    EXPECT_FALSE(a->_navObstacle->enabled());
    EXPECT_TRUE(a->_rigidBody->isKinematic());

    w.s.rt.StepFrames(106);  // the stop comes 0.75 to 1.75 s after the move began
    EXPECT_FALSE(a->_agent->enabled());
    EXPECT_TRUE(a->_navObstacle->enabled());
    const Vector3 first = a->roamTracker->position();
    // Together with the 106 frames before, this makes about 2.8 s, still short of the earliest
    // next move.
    w.s.rt.StepFrames(60);  // before 3 s no new move
    EXPECT_EQ(a->roamTracker->position(), first);
    w.s.rt.StepFrames(125);
    EXPECT_NE(a->roamTracker->position(), first) << "a new move within 5 s";

    // Held as a Ref because it turns false once its object is destroyed, where a plain pointer
    // would dangle.
    platform::Ref<platform::GameObject> tracker = a->roamTracker->gameObject();
    platform::Destroy(a->gameObject());
    w.s.rt.Step();
    EXPECT_FALSE(tracker) << "the tracker goes with its animal";
  }
}

TEST(AnimalFrameTest, PauseFlagHoldsTheWholeFrame) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally, {1, 0, 0});
  a->itsIsland = w.s.island;
  // A running countdown gives the pause something to hold: 120 frames would otherwise take about 2
  // s off it.
  a->pregnantCD = 10.0f;
  w.s.flow->isGamePause = true;
  w.s.rt.StepFrames(120);
  EXPECT_FALSE(a->roamTracker);
  EXPECT_FLOAT_EQ(a->pregnantCD, 10.0f);
  EXPECT_FLOAT_EQ(a->passiveGrowthTimer, 0.0f);

  // One unpaused step is enough to start both roaming and the countdown, which shows that the flag
  // held them back and not the way the animal was set up.
  w.s.flow->isGamePause = false;
  w.s.rt.Step();
  EXPECT_TRUE(a->roamTracker);
  EXPECT_LT(a->pregnantCD, 10.0f);
}

TEST(AnimalFrameTest, AfterThreeSecondsWithoutAttackAnOpponentIsAskedForEveryFrame) {
  AnimalWorld w;
  BaseAnimal* near = island_test::AddAnimal(w.s.island->AnimalGroup.get(), {2, 0, 0});
  BaseAnimal* far = island_test::AddAnimal(w.s.island->AnimalGroup.get(), {9, 0, 0});
  // The far animal comes first in the list and is also the starting target, so ending up with the
  // near one means that distance decided and not list order or the old choice.
  w.s.island->animals = {far, near};
  MeleeAnimal* enemy = w.Spawn(BaseAnimal::Type::Enemy, {0, 0, 0});
  enemy->FindTarget(far);
  enemy->_baseAnimator->Play("Idle");

  enemy->state(BaseAnimal::State::Fighting);
  enemy->attackTimer = 2.9f;
  w.s.rt.Step();
  EXPECT_EQ(enemy->state(), BaseAnimal::State::Fighting) << "not yet 3 s";
  EXPECT_EQ(enemy->_target.get(), far);

  // One frame adds about 0.017 s: 2.9 becomes 2.917 and stays below the limit, while 2.995 becomes
  // 3.012 and passes it.
  enemy->attackTimer = 2.995f;
  for (int frame = 0; frame < 3; ++frame) {
    // State and animation are put back before each step so that every pass has to produce Moving
    // and Bounce anew. The timer is left alone, since asking for an opponent does not reset it and
    // the request therefore repeats.
    enemy->state(BaseAnimal::State::Fighting);
    enemy->_baseAnimator->Play("Idle");
    w.s.rt.Step();
    EXPECT_EQ(enemy->state(), BaseAnimal::State::Moving) << frame;
    EXPECT_EQ(enemy->_target.get(), near) << frame;
    EXPECT_TRUE(enemy->_baseAnimator->IsInState("Bounce")) << frame;
  }
  EXPECT_GT(enemy->attackTimer, 3.0f) << "only an attack resets the timer";
}

TEST(AnimalFrameTest, CloseCombatStopsAtTheSpeciesReachEvenWhenGrown) {
  struct Case {
    float distance;
    bool chases;
  };
  // Species reach 2 x 1.25 = 2.5; grown to L the raw reach is 4 (5 with the factor).
  for (Case c : {Case{3.0f, true}, Case{2.4f, false}}) {
    // A distance of 3 lies between the species limit of 2.5 and the grown reach of 4. An animal
    // that measured with its grown reach would stop there, but this one must keep chasing. At 2.4
    // it is inside the limit and stands still.
    AnimalWorld w;
    MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally, {0, 0, 0});
    a->GetFood(true);
    a->GetFood(true);
    ASSERT_FLOAT_EQ(a->attackRange, 4.0f);
    BaseAnimal* opponent = island_test::AddAnimal(nullptr, {c.distance, 0, 0});
    a->FindTarget(opponent);
    w.s.rt.Step();
    EXPECT_FLOAT_EQ(a->atkRange, 2.5f);
    EXPECT_NEAR(a->distance, c.distance, 1e-4f);
    EXPECT_EQ(a->_agent->enabled(), c.chases) << c.distance;
    EXPECT_EQ(a->_navObstacle->enabled(), !c.chases) << c.distance;
    // Stopping within reach only swaps agent and obstacle; the state stays Moving in both cases.
    EXPECT_EQ(a->state(), BaseAnimal::State::Moving);
  }
}

TEST(AnimalFrameTest, PassiveGrowthCountsIdleTimeOfAlliesOnTheMainIsland) {
  AnimalWorld w;  // thresholds 0.5 s at S, 1 s at M
  MeleeAnimal* ally = w.Spawn(BaseAnimal::Type::Ally, {1, 0, 0});
  ally->itsIsland = w.s.island;
  // The four animals from here on each miss one condition that the growing ally meets: no
  // pregnancy countdown, being an ally, belonging to the main island, and not breeding.
  MeleeAnimal* expecting = w.Spawn(BaseAnimal::Type::Ally, {-1, 0, 0});
  expecting->itsIsland = w.s.island;
  expecting->pregnantCD = 5.0f;
  MeleeAnimal* enemy = w.Spawn(BaseAnimal::Type::Enemy, {0, 0, 1});
  enemy->itsIsland = w.s.island;
  // It stands next to the others but has no itsIsland, so membership decides and not position.
  MeleeAnimal* elsewhere = w.Spawn(BaseAnimal::Type::Ally, {0, 0, -1});  // on no main island
  MeleeAnimal* mating = w.Spawn(BaseAnimal::Type::Ally, {2, 0, 2});
  mating->itsIsland = w.s.island;
  mating->state(BaseAnimal::State::Breeding);

  // 32 frames are about 0.53 s and pass the 0.5 s threshold at S. The next 30 bring the total to
  // 1.03 s, past the 1 s at M; a timer restarted at M would have reached only about 0.5 s and left
  // the animal there.
  w.s.rt.StepFrames(32);
  EXPECT_EQ(ally->size, BaseCreature::Size::M);
  w.s.rt.StepFrames(30);
  EXPECT_EQ(ally->size, BaseCreature::Size::L) << "the timer is not reset between sizes";
  EXPECT_EQ(expecting->size, BaseCreature::Size::S);
  EXPECT_FLOAT_EQ(expecting->passiveGrowthTimer, 0.0f);
  EXPECT_EQ(enemy->size, BaseCreature::Size::S);
  for (MeleeAnimal* a : {elsewhere, mating}) {
    EXPECT_EQ(a->size, BaseCreature::Size::S) << a->gameObject()->name;
    EXPECT_FLOAT_EQ(a->passiveGrowthTimer, 0.0f) << a->gameObject()->name;
  }
}

TEST(AnimalFrameTest, WaterDrownsOnlyAnimalsThrownOffInBattle) {
  struct Case {
    const char* name;
    BaseAnimal::Type type;
    bool helpCreature, sensorActive, destroyed;
    const char* effect;
  };
  // The active sensor is what marks an animal as being in battle. The helpCreature tag outranks
  // it: the first row has the sensor on and still survives.
  const Case cases[] = {
      {"rescue animal", BaseAnimal::Type::Ally, true, true, false, nullptr},
      {"ally outside battle", BaseAnimal::Type::Ally, false, false, false, nullptr},
      {"ally in battle", BaseAnimal::Type::Ally, false, true, true, animal_test::kGoodFxTag},
      {"enemy in battle", BaseAnimal::Type::Enemy, false, true, true, animal_test::kEnemyDeadFxTag},
  };
  for (const Case& c : cases) {
    AnimalWorld w;
    MeleeAnimal* a = w.Spawn(c.type);
    auto* water = platform::GameObject::Create("Water")->AddComponent<platform::BoxCollider>();
    water->gameObject()->tag = "Water";
    // The water starts far away and is moved in after the first step, so that the contact begins
    // with the tag, sensor and emote already in place.
    water->transform()->position({0, 0, 100});
    w.s.rt.Step();
    platform::Ref<MeleeAnimal> ref = a;
    if (c.helpCreature) a->gameObject()->tag = "helpCreature";
    a->fallOffColliderObject->SetActive(c.sensorActive);
    // The bubble is still running when the water arrives, so a drowning animal is destroyed in the
    // middle of an emote.
    a->ShowEmote_Alert(5.0f);
    water->transform()->position({0, 0, 0});  // the animal's trigger now touches it
    w.s.rt.StepFrames(2);
    EXPECT_EQ(!ref, c.destroyed) << c.name;
    for (const char* tag : {animal_test::kGoodFxTag, animal_test::kEnemyDeadFxTag})
      EXPECT_EQ(animal_test::CountFx(tag), c.effect == tag ? 1 : 0) << c.name << " " << tag;
  }
}

TEST(AnimalFrameTest, LeavingTheLastIslandAreaLogsOutOfIslandOnce) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally, {60, 0, 0});  // away from the main island's own areas
  platform::Transform* areas[2];
  // The animal's trigger box has an edge of 6 and is centred 3 up, so it reaches from 57 to 63 in
  // x and from 0 to 6 in y. Both areas, at x 60 and 61 and y 4.5, lie inside it together.
  for (int i = 0; i < 2; ++i) {
    auto* area = platform::GameObject::Create("Area")->AddComponent<platform::BoxCollider>();
    area->gameObject()->tag = "IslandArea";
    area->transform()->position({60.0f + static_cast<float>(i), 4.5f, 0});  // the trigger box, not the capsule
    areas[i] = area->transform();
  }
  platform::LogCapture log;
  w.s.rt.StepFrames(2);
  EXPECT_TRUE(a->isStay);
  EXPECT_EQ(a->stayCount, 2);

  // Areas may overlap, so entries are counted: leaving one takes stayCount from 2 to 1 and isStay
  // holds. Only the step to 0 clears the flag and writes the note.
  areas[0]->position({0, 0, 100});
  w.s.rt.StepFrames(2);
  EXPECT_EQ(a->stayCount, 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Note, "Out of Island"), 0) << "still inside the other volume";
  areas[1]->position({0, 0, -100});
  w.s.rt.StepFrames(2);
  EXPECT_FALSE(a->isStay);
  EXPECT_EQ(a->stayCount, 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Note, "Out of Island"), 1);
}

TEST(AnimalFrameTest, FallOffActsOnlyWhileTheSensorIsActive) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally);
  BaseAnimal* opponent = island_test::AddAnimal(nullptr, {5, 0, 0});
  a->FindTarget(opponent);

  // A new animal has its sensor off, so this call must change nothing. Moving is the state
  // FindTarget left behind.
  a->OnFallOff();
  EXPECT_EQ(a->state(), BaseAnimal::State::Moving);
  EXPECT_EQ(a->hp, 200);
  EXPECT_EQ(a->_target.get(), opponent);
  EXPECT_TRUE(a->enabled());

  a->fallOffColliderObject->SetActive(true);
  a->OnFallOff();
  EXPECT_EQ(a->state(), BaseAnimal::State::Dead);
  EXPECT_EQ(a->hp, 0);
  EXPECT_FALSE(a->_target);
  EXPECT_TRUE(a->_animator->IsInState("Spin/Splash"));
  EXPECT_FALSE(a->_animator->GetBool("walk"));
  // With the box, agent and obstacle off, neither trigger contacts nor navigation act on the
  // animal any more. The body then leaves kinematic mode with gravity on and no constraints, so
  // physics alone carries the fall.
  EXPECT_FALSE(a->_boxCollider->enabled());
  EXPECT_FALSE(a->_agent->enabled());
  EXPECT_FALSE(a->_navObstacle->enabled());
  EXPECT_TRUE(a->smokeTrail->activeSelf());
  EXPECT_FALSE(a->_rigidBody->isKinematic());
  EXPECT_TRUE(a->_rigidBody->useGravity());
  EXPECT_EQ(a->_rigidBody->constraints(), platform::RigidbodyConstraints::None);
  // The capsule sits on the model's root, while _animalObject is the body below it, hence the step
  // up to the parent.
  EXPECT_FALSE(a->_animalObject->transform()->parent()->gameObject()->GetComponent<platform::CapsuleCollider>()->enabled());
  EXPECT_FALSE(a->enabled()) << "its per-frame behaviour stops";
}

TEST(AnimalFrameTest, BattleCommandsFaceTheIslandRunBackAndSettle) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally, {0, 0, 0}, w.s.island->AnimalGroup.get());
  a->itsIsland = w.s.island;
  platform::GameObject* enemyIsland = platform::GameObject::Create("EnemyIsland");
  enemyIsland->transform()->position({10, 0, 0});

  a->SetLookToOpponentIsland(enemyIsland->transform(), 0.75f);
  EXPECT_TRUE(a->_animator->IsInState("Jump"));
  EXPECT_EQ(a->_emoteController->_currentEmote, EmoteController::Emote::Alert);
  EXPECT_FLOAT_EQ(a->_emoteController->duration, 0.75f);
  // An ally on the main island would have its tracker after one frame, so 2 s without one shows
  // that the set opponent island blocks roaming.
  w.s.rt.StepFrames(120);
  EXPECT_FALSE(a->roamTracker) << "no roaming while an opponent island is set";
  EXPECT_GT(glm::dot(a->transform()->forward(), Vector3(1, 0, 0)), 0.9f) << "turned toward the island";

  BaseAnimal* opponent = island_test::AddAnimal(nullptr, {3, 0, 0});
  a->FindTarget(opponent);
  // Taking an opponent ends the facing phase: FindTarget clears the island that
  // SetLookToOpponentIsland had set.
  EXPECT_FALSE(a->_targetIsland);
  a->fallOffColliderObject->SetActive(true);
  a->OnBattleEnd();
  EXPECT_EQ(a->state(), BaseAnimal::State::RunBack);
  EXPECT_FALSE(a->_target);
  EXPECT_FALSE(a->fallOffColliderObject->activeSelf());
  EXPECT_TRUE(a->_rigidBody->isKinematic());
  // Running back is half as fast again as the normal speed of 6, which SetIdle restores further
  // down.
  EXPECT_FLOAT_EQ(a->_agent->speed(), 9.0f);

  a->MoveToTrack({2, 0, 1}, 10.0f, true);  // no timed stop
  // After 1 s a timed move might already have stopped; with the last argument true the agent must
  // still be on and heading for the tracker.
  w.s.rt.StepFrames(60);
  EXPECT_EQ(a->_agent->destination(), a->roamTracker->position()) << "running back follows the tracker";
  EXPECT_TRUE(a->_agent->enabled());

  a->SetIdle();
  EXPECT_EQ(a->state(), BaseAnimal::State::Idling);
  EXPECT_TRUE(a->_baseAnimator->IsInState("Idle"));
  EXPECT_FALSE(a->_agent->enabled());
  EXPECT_FLOAT_EQ(a->_agent->speed(), 6.0f);

  // A toggle takes effect after 0.1 s, about 6 frames. The first would switch the box off at frame
  // 6, but the second replaces it at frame 3. At frame 7 the box is still on and the second
  // toggle, 4 frames old, has not yet raised the sensor; 4 frames later it has.
  a->ToggleCollider(false);
  w.s.rt.StepFrames(3);
  a->ToggleCollider(true);  // replaces the pending one
  w.s.rt.StepFrames(4);
  EXPECT_TRUE(a->_boxCollider->enabled()) << "the first toggle was stopped";
  EXPECT_FALSE(a->fallOffColliderObject->activeSelf());
  w.s.rt.StepFrames(4);
  EXPECT_TRUE(a->_boxCollider->enabled());
  EXPECT_TRUE(a->fallOffColliderObject->activeSelf()) << "0.1 s after the second";
}
