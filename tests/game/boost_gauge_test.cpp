// The battle boost: the tap gauge's figures, switching on above the activate range and off when
// drained, the exact multipliers on the main island's animals, and the first-hit boost.
#include <gtest/gtest.h>

#include <vector>

#include "animals/BattleBoost.h"
#include "content/ui/BoostButton.h"
#include "interface/ButtonFeedback.h"
#include "island_fixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

using game::BattleBoost;
using island_test::StillAnimal;
using platform::GameObject;
using platform::Input;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct BoostScene {
  island_test::IslandScene s;
  BattleBoost* booster = nullptr;
  std::vector<StillAnimal*> animals;

  BoostScene() {
    GameObject* canvas = GameObject::Create("MainCanvas");
    canvas->AddComponent<platform::Canvas>();
    booster = content::ui::BuildBoostButton(canvas->transform());
    for (int i = 0; i < 2; ++i) {
      StillAnimal* a = island_test::AddAnimal(s.island->AnimalGroup.get(), {static_cast<float>(i), 0, 0}, 100,
                                              4.0f + static_cast<float>(i));
      a->attackSpeed = 0.8f + 0.4f * static_cast<float>(i);
      a->moveSpeed = 2.0f;
      a->_boostAura = GameObject::Create("BoostAura", a->transform());
      a->_boostBuffFX = GameObject::Create("BoostBuff", a->transform());
      a->_boostAura->SetActive(false);
      a->_boostBuffFX->SetActive(false);
      s.island->AddAnimal(a);
      animals.push_back(a);
    }
    s.rt.Step();
  }

  // One press of the primary pointer; its release lands in the next frame.
  void Tap() {
    Input::QueuePointerDown({10.0f, 10.0f});
    s.rt.Step();
    Input::QueuePointerUp({10.0f, 10.0f});
    s.rt.Step();
  }
  // Taps until the boost is on; fails after three seconds.
  void TapUntilOn() {
    for (int i = 0; i < 90 && !booster->_isBoostActive; ++i) Tap();
    ASSERT_TRUE(booster->_isBoostActive);
  }
};

TEST(BoostGauge, StartsEmptyAndOnlyRisesWithTaps) {
  BoostScene b;
  EXPECT_FALSE(b.booster->gameObject()->activeSelf());
  b.booster->StartBooster();
  EXPECT_TRUE(b.booster->gameObject()->activeSelf());
  EXPECT_TRUE(b.booster->_boostButton->gameObject()->activeInHierarchy());
  b.s.rt.Step();
  EXPECT_FLOAT_EQ(b.booster->_activateRange, 1.5f);
  b.s.rt.StepFrames(180);
  EXPECT_EQ(b.booster->_boostTime, 1.0f);
  EXPECT_FALSE(b.booster->_isBoostActive);
  EXPECT_EQ(b.booster->_boostButtonFill->fillAmount, 0.0f);

  // A tap adds five frame times, the same frame drains half of one.
  Input::QueuePointerDown({10.0f, 10.0f});
  b.s.rt.Step();
  const float oneTap = 1.0f + kDt * 5.0f - 0.5f * kDt;
  EXPECT_FLOAT_EQ(b.booster->_boostTime, oneTap);
  EXPECT_FLOAT_EQ(b.booster->_boostButtonFill->fillAmount, oneTap - 1.0f);
  // Holding the finger down is one tap: from here the gauge only drains.
  b.s.rt.StepFrames(10);
  EXPECT_NEAR(b.booster->_boostTime, oneTap - 10.0f * 0.5f * kDt, 1e-5f);
  Input::QueuePointerUp({10.0f, 10.0f});
  b.s.rt.Step();
  // The keyboard's A is a tap too.
  const float before = b.booster->_boostTime;
  Input::QueueKey("A", true);
  b.s.rt.Step();
  Input::QueueKey("A", false);
  EXPECT_NEAR(b.booster->_boostTime, before + kDt * 5.0f - 0.5f * kDt, 1e-5f);
}

TEST(BoostGauge, OnAboveHalfOffWhenDrainedWithExactFigures) {
  BoostScene b;
  b.booster->StartBooster();
  b.s.rt.Step();
  b.TapUntilOn();
  EXPECT_GT(b.booster->_boostTime, 1.5f);
  for (StillAnimal* a : b.animals) {
    EXPECT_EQ(a->attackDamage, a->preBoost_atkDamage * 1.25f);
    EXPECT_EQ(a->attackSpeed, a->preBoost_atkSpd * 1.25f);
    EXPECT_TRUE(a->_boostAura->activeSelf());
    EXPECT_TRUE(a->_boostBuffFX->activeSelf());
  }
  EXPECT_EQ(b.animals[0]->preBoost_atkDamage, 4.0f);
  EXPECT_EQ(b.animals[1]->preBoost_atkSpd, 1.2f);

  // No more taps: it stays on while the gauge drains at half a unit per second.
  const float level = b.booster->_boostTime;
  const int drainFrames = static_cast<int>((level - 1.0f) / (0.5f * kDt));
  b.s.rt.StepFrames(drainFrames - 2);
  EXPECT_TRUE(b.booster->_isBoostActive);
  b.s.rt.StepFrames(4);
  EXPECT_FALSE(b.booster->_isBoostActive);
  EXPECT_EQ(b.booster->_boostTime, 1.0f);
  const float damage[] = {4.0f, 5.0f}, interval[] = {0.8f, 1.2f};
  for (size_t i = 0; i < b.animals.size(); ++i) {
    EXPECT_EQ(b.animals[i]->attackDamage, damage[i]);
    EXPECT_EQ(b.animals[i]->attackSpeed, interval[i]);
    EXPECT_FALSE(b.animals[i]->_boostAura->activeSelf());
    EXPECT_FALSE(b.animals[i]->_boostBuffFX->activeSelf());
  }
}

TEST(BoostGauge, EndBoosterSetsEveryAnimalBackAndHides) {
  BoostScene b;
  b.booster->StartBooster();
  b.s.rt.Step();
  b.TapUntilOn();
  b.booster->EndBooster();
  EXPECT_FALSE(b.booster->gameObject()->activeSelf());
  EXPECT_FALSE(b.booster->_boostButton->gameObject()->activeSelf());
  EXPECT_FALSE(b.booster->_isBoostActive);
  EXPECT_EQ(b.booster->_boostTime, 1.0f);
  EXPECT_EQ(b.animals[1]->attackDamage, 5.0f);
  EXPECT_EQ(b.animals[1]->attackSpeed, 1.2f);
  EXPECT_FALSE(b.animals[1]->_boostAura->activeSelf());
  // A newborn that joined after the start keeps its own figures instead of nothing captured.
  StillAnimal* late = island_test::AddAnimal(b.s.island->AnimalGroup.get(), {3, 0, 0}, 100, 6.0f);
  late->attackSpeed = 1.0f;
  b.s.island->AddAnimal(late);
  b.booster->EndBooster();
  EXPECT_EQ(late->attackDamage, 6.0f);
  EXPECT_EQ(late->attackSpeed, 1.0f);
  // The next battle starts from an empty gauge.
  b.booster->StartBooster();
  b.s.rt.StepFrames(30);
  EXPECT_EQ(b.booster->_boostTime, 1.0f);
  EXPECT_FALSE(b.booster->_isBoostActive);
}

TEST(BoostGauge, TapPlaysTheButtonsPressedState) {
  BoostScene b;
  b.booster->StartBooster();
  b.s.rt.Step();
  auto* animator = b.booster->_boostButton->GetComponent<platform::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->IsInState("Idle"));
  b.Tap();
  EXPECT_TRUE(animator->IsInState("Pressed"));
}

TEST(FirstHitBoost, SpeedsUpAndArmsTheFallOffSensor) {
  BoostScene b;
  StillAnimal* a = b.animals[0];
  a->_agent = a->gameObject()->AddComponent<platform::NavMeshAgent>();
  a->fallOffColliderObject = GameObject::Create("FallOff", a->transform());
  a->fallOffColliderObject->SetActive(false);
  a->FirstHitBoost();
  EXPECT_TRUE(a->isBoost);
  EXPECT_FLOAT_EQ(a->_agent->speed(), a->m_moveSpeed() * 1.35f);
  EXPECT_TRUE(a->fallOffColliderObject->activeSelf());
  // The combat boost sets the agent back to its own speed; the pending first hit stays.
  a->InitBooster();
  a->CombatBoost(true);
  EXPECT_FLOAT_EQ(a->_agent->speed(), a->m_moveSpeed());
  EXPECT_TRUE(a->isBoost);
}

}  // namespace
