// Animator: default state, bool and trigger transitions, any-state transitions, exit times,
// playing a state from a normalised time, and what the clips do to the parts; which parts a
// pose marks as moved; the animation system's list as animators and parts come and go.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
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

TEST_F(AnimatorFixture, UnknownStatesAreReportedOnceAndIgnored) {
  LogCapture log;
  anim->Play("Missing");
  EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Missing\""), 1);
  Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  for (int i = 0; i < 5; ++i) {  // a caller asking every frame
    anim->Play("Missing");
    anim->CrossFade("Missing", 0.2f);
    Frames(1);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Missing\""), 1);
  anim->Play("Lost");
  EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Lost\""), 1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, ATriggerWaitsForItsTransitionAndFiresOnce) {
  anim->SetTrigger("hide");
  anim->SetTrigger("hide");  // set twice: still one transition
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Hide"));
  EXPECT_FALSE(anim->IsTriggerSet("hide"));
  anim->SetTrigger("hide");  // nothing leaves Hide on it, so it stays set
  Frames(5);
  EXPECT_TRUE(anim->IsTriggerSet("hide"));
  anim->ResetTrigger("hide");
  EXPECT_FALSE(anim->IsTriggerSet("hide"));
  // Parameters the controller does not declare are kept, and drive nothing.
  anim->SetBool("swimming", true);
  anim->SetTrigger("jump");
  Frames(1);
  EXPECT_TRUE(anim->GetBool("swimming"));
  EXPECT_TRUE(anim->IsTriggerSet("jump"));
  EXPECT_FALSE(anim->GetBool("never"));
}

// A pose writes what its tracks drive, and only when it changes: parts next to the animated
// one are never marked as moved, and a clip that has ended holds still without marking anything.
TEST_F(AnimatorFixture, OnlyWhatMovesIsMarkedAsMoved) {
  Transform* other = GameObject::Create("Other", anim->transform())->transform();
  body->localRotation(math::Euler(0.0f, 30.0f, 0.0f));  // no state here drives rotation
  anim->SetBool("moving", true);
  Frames(2);
  const uint64_t otherStamp = other->changeStamp(), bodyStamp = body->changeStamp();
  Frames(3);
  EXPECT_EQ(other->changeStamp(), otherStamp);
  EXPECT_GT(body->changeStamp(), bodyStamp);  // the bob moves it every frame
  EXPECT_NEAR(body->localEulerAngles().y, 30.0f, 1e-3f);
  anim->SetTrigger("hide");
  Frames(30);  // past the 0.25 s shrink
  const uint64_t hidden = body->changeStamp();
  Frames(5);
  EXPECT_EQ(body->changeStamp(), hidden);
  EXPECT_NEAR(body->localScale().x, 0.0f, 1e-3f);
  EXPECT_NEAR(body->localPosition().y, 1.0f, 1e-4f);  // the bob's offset went with its state
}

TEST_F(AnimatorFixture, APartDestroyedWhileAnimatedIsSkippedAndRebindFindsItsSuccessor) {
  anim->SetBool("moving", true);
  Frames(5);
  DestroyImmediate(body->gameObject());
  Frames(5);
  EXPECT_TRUE(anim->IsInState("BubbleStill"));
  anim->SetBool("moving", false);
  Frames(10);
  EXPECT_TRUE(anim->IsInState("Idle"));
  Transform* successor = GameObject::Create("Body", anim->transform())->transform();
  successor->localPosition({0, 2, 0});
  anim->SetBool("moving", true);
  Frames(15);
  EXPECT_FLOAT_EQ(successor->localPosition().y, 2.0f);  // parts are found once, not every frame
  anim->Rebind();
  Frames(15);
  EXPECT_GT(successor->localPosition().y, 2.05f);
}

TEST_F(AnimatorFixture, TheSnapshotNamesTheState) {
  anim->Play("Bubble", 0, 0.5f);
  Json out;
  anim->WriteState(out);
  EXPECT_EQ(out["state"], "Bubble");
  EXPECT_NEAR(out["normalizedTime"].get<float>(), 0.5f, 1e-5f);
}

// A new controller is taken up at the next call or frame; parameters carry over by name.
TEST_F(AnimatorFixture, AReplacedControllerIsTakenUp) {
  anim->SetBool("moving", true);
  Frames(1);
  auto other = std::make_shared<AnimatorController>();
  other->AddState("Rest", clips::Idle());
  other->AddState("Walk", clips::Hop(0.2f, 0.5f, "Body"));
  other->AddBool("moving");
  other->AddTransition("Rest", "Walk").conditions = {{"moving", AnimatorCondition::Mode::If}};
  anim->controller = other;
  EXPECT_TRUE(anim->HasState("Walk"));
  EXPECT_FALSE(anim->HasState("BubbleStill"));
  EXPECT_TRUE(anim->GetBool("moving"));
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Walk"));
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

// The system's list under animators that come and go: each removal moves another animator into
// the gap, and every animator left must still be advanced exactly once per frame.
TEST(AnimationSystemList, AnimatorsComingAndGoingKeepTheOthersRunning) {
  Runtime rt;
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Run", clips::Bob(0.2f, 100.0f));
  std::vector<Animator*> anims;
  for (int i = 0; i < 6; ++i) {
    auto* a = GameObject::Create("A" + std::to_string(i))->AddComponent<Animator>();
    a->controller = c;
    anims.push_back(a);
  }
  rt.StepFrames(1);
  AnimationSystem* system = AnimationSystem::Find();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->count(), 6);
  DestroyImmediate(anims[0]->gameObject());  // the first: the last one moves into its place
  anims[3]->gameObject()->SetActive(false);
  anims[4]->enabled(false);
  Destroy(anims[5]);  // at the end of this frame, after the pass
  rt.StepFrames(1);
  EXPECT_EQ(system->count(), 2);
  const float t1 = anims[1]->normalizedTime(), t2 = anims[2]->normalizedTime();
  anims[3]->gameObject()->SetActive(true);
  anims[4]->enabled(true);
  anims[4]->OnEnable();  // a second registration changes nothing
  rt.StepFrames(1);
  EXPECT_EQ(system->count(), 4);
  for (Animator* a : {anims[1], anims[2]}) EXPECT_NEAR(a->normalizedTime() - (a == anims[1] ? t1 : t2), 1.0f / 6000.0f, 1e-6f);
  const float t3 = anims[3]->normalizedTime(), t4 = anims[4]->normalizedTime();
  rt.StepFrames(1);
  EXPECT_NEAR(anims[3]->normalizedTime() - t3, 1.0f / 6000.0f, 1e-6f);
  EXPECT_NEAR(anims[4]->normalizedTime() - t4, 1.0f / 6000.0f, 1e-6f);
}

// A procedural track runs content code in the middle of the pass; animators it destroys are
// skipped (itself included), the others still advance once, and one it adds starts next frame.
TEST(AnimationSystemList, AnimatorsDestroyedOrAddedDuringThePass) {
  Runtime rt;
  std::function<void()> during;
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 100.0f;
  clip->Add(TrackProperty::Position).fn = [&during](float) {
    if (auto f = std::exchange(during, nullptr)) f();
    return Vector3{0.0f};
  };
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Run", clip);
  std::vector<Animator*> anims;
  for (int i = 0; i < 5; ++i) {
    auto* a = GameObject::Create("A" + std::to_string(i))->AddComponent<Animator>();
    a->controller = c;
    anims.push_back(a);
  }
  rt.StepFrames(1);
  Animator* late = nullptr;
  during = [&] {  // runs in the first animator's pose
    DestroyImmediate(anims[3]->gameObject());
    DestroyImmediate(anims[0]->gameObject());
    late = GameObject::Create("Late")->AddComponent<Animator>();
    late->controller = c;
  };
  std::vector<float> before;
  for (int i : {1, 2, 4}) before.push_back(anims[static_cast<size_t>(i)]->normalizedTime());
  rt.StepFrames(1);
  ASSERT_NE(late, nullptr);
  const float step = 1.0f / 6000.0f;
  for (size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(anims[k == 2 ? 4 : k + 1]->normalizedTime() - before[k], step, 1e-6f) << "animator " << k;
  EXPECT_EQ(late->normalizedTime(), 0.0f);
  EXPECT_EQ(AnimationSystem::Find()->count(), 4);
  rt.StepFrames(1);
  EXPECT_NEAR(late->normalizedTime(), step, 1e-6f);
  EXPECT_NEAR(anims[4]->normalizedTime() - before[2], 2.0f * step, 1e-6f);
}

// A copy of an animated hierarchy animates its own parts, never the original's.
TEST(AnimatorCopy, AnInstantiatedCopyAnimatesItsOwnParts) {
  Runtime rt;
  GameObject* tpl = Templates::Create("Bubble");
  Transform* tplBody = GameObject::Create("Body", tpl->transform())->transform();
  auto* anim = tpl->AddComponent<Animator>();
  anim->controller = BubbleController();
  anim->Play("Bubble");  // binds the parts on the template
  const Vector3 before = tplBody->localScale();
  GameObject* copy = Instantiate(tpl);
  rt.StepFrames(10);
  auto* copied = copy->GetComponent<Animator>();
  EXPECT_TRUE(copied->IsInState("Bubble"));
  EXPECT_GT(copy->transform()->Find("Body")->localScale().x, 0.5f);
  EXPECT_EQ(tplBody->localScale(), before);
  EXPECT_EQ(AnimationSystem::Find()->count(), 1);
}
