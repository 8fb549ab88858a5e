// Animator: default state, bool and trigger transitions, any-state transitions, exit times,
// playing a state from a normalised time, and what the clips do to the parts.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace {

AnimatorControllerPtr BubbleController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", clips::Idle());
  c->AddState("Bubble", clips::Pop(0.5f, "Body"));
  c->AddState("BubbleStill", clips::Bob(0.2f, 1.0f, "Body"));
  c->AddState("Hide", clips::Shrink(0.25f, "Body"));
  c->AddBool("moving");
  c->AddTrigger("hide");
  c->AddTransition("Idle", "BubbleStill").conditions = {{"moving", AnimatorCondition::Mode::If}};
  c->AddTransition("BubbleStill", "Idle").conditions = {{"moving", AnimatorCondition::Mode::IfNot}};
  c->AddTransition("", "Hide").conditions = {{"hide", AnimatorCondition::Mode::Trigger}};
  auto& back = c->AddTransition("Bubble", "BubbleStill");
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  return c;
}

struct AnimatorFixture : ::testing::Test {
  Runtime rt;
  Animator* anim = nullptr;
  Transform* body = nullptr;
  void SetUp() override {
    auto* go = GameObject::Create("Panel");
    body = GameObject::Create("Body", go->transform())->transform();
    body->localPosition({0, 1, 0});
    anim = go->AddComponent<Animator>();
    anim->controller = BubbleController();
    anim->OnEnable();  // already live: the controller was set after AddComponent
  }
  void Frames(int n) { rt.StepFrames(n); }
};

}  // namespace

TEST_F(AnimatorFixture, StartsInTheFirstStateAndFollowsABool) {
  Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->SetBool("moving", true);
  Frames(1);
  EXPECT_TRUE(anim->IsInState("BubbleStill"));
  Frames(15);  // a quarter into the bob
  EXPECT_GT(body->localPosition().y, 1.05f);  // the clip moves the part above its rest pose
  anim->SetBool("moving", false);
  Frames(10);  // past the 0.1 s cross-fade
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_NEAR(body->localPosition().y, 1.0f, 1e-4f);  // back at rest once no track drives it
}

TEST_F(AnimatorFixture, TriggersFireOnceFromAnyStateAndAreConsumed) {
  anim->SetTrigger("hide");
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Hide"));
  EXPECT_FALSE(anim->IsTriggerSet("hide"));
  Frames(30);
  EXPECT_TRUE(anim->IsInState("Hide"));  // an any-state transition does not restart its target
  EXPECT_NEAR(body->localScale().x, 0.0f, 1e-3f);
}

TEST_F(AnimatorFixture, PlayFromANormalisedTimeThenLeaveAtTheExitTime) {
  anim->SetBool("moving", true);  // so BubbleStill is kept once reached
  anim->Play("Bubble", 0, 0.5f);
  EXPECT_TRUE(anim->IsInState("Bubble"));
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
  Frames(10);  // 0.25 s: half of the rest of the pop
  EXPECT_TRUE(anim->IsInState("Bubble"));
  Frames(10);
  EXPECT_TRUE(anim->IsInState("BubbleStill"));  // exit time 1 reached
  anim->Play("Bubble");
  EXPECT_NEAR(body->localScale().x, 0.0f, 1e-4f);  // the pop starts from nothing
}

TEST_F(AnimatorFixture, UnknownStatesAreReportedAndIgnored) {
  LogCapture log;
  anim->Play("Missing");
  EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Missing\""), 1);
  Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST(AnimatorAlpha, FadeTracksDriveACanvasGroup) {
  Runtime rt;
  auto* go = GameObject::Create("Fader");
  auto* group = go->AddComponent<CanvasGroup>();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("FadeIn", clips::Fade(0.0f, 1.0f, 1.0f));
  auto* anim = go->AddComponent<Animator>();
  anim->controller = c;
  anim->OnEnable();
  rt.StepFrames(1);
  EXPECT_LT(group->alpha, 0.1f);
  rt.StepFrames(30);
  EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
  rt.StepFrames(40);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// The usual set-up gives the controller after the component is live: the animator must still
// enter its default state and take the controller's bool defaults, also when a state is played
// before the first frame.
TEST(AnimatorSetUp, AControllerGivenAfterAddComponentStartsAndKeepsItsDefaults) {
  Runtime rt;
  auto make = [](bool movingByDefault) {
    auto c = BubbleController();
    c->AddBool("moving", movingByDefault);
    return c;
  };
  auto* a = GameObject::Create("A");
  GameObject::Create("Body", a->transform());
  auto* idle = a->AddComponent<Animator>();
  idle->controller = make(false);
  auto* b = GameObject::Create("B");
  GameObject::Create("Body", b->transform());
  auto* moving = b->AddComponent<Animator>();
  moving->controller = make(true);
  auto* c = GameObject::Create("C");
  GameObject::Create("Body", c->transform());
  auto* played = c->AddComponent<Animator>();
  played->controller = make(true);
  played->Play("Bubble");
  rt.StepFrames(1);
  EXPECT_EQ(idle->currentStateName(), "Idle");
  EXPECT_TRUE(moving->GetBool("moving"));
  EXPECT_EQ(moving->currentStateName(), "BubbleStill");
  EXPECT_TRUE(played->GetBool("moving"));
  EXPECT_EQ(played->currentStateName(), "Bubble");
}
