// The model animator of an animal: walking swings the limbs in alternate pairs (and only
// walking does), and the clips played by name move the body as they should read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/look/AnimalModels.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/CapsuleCollider.h"

using namespace platform;
using content::look::LimbNames;
using content::look::SpeciesNames;
using content::look::Team;

namespace {

// Steps animators by hand at sixty frames a second and measures the transforms they leave behind
// instead of reading the clips' data. Model builds one animal and points the shared body, animator
// and limbs at it; Swing turns a limb's or the body's rotation into degrees, and Range keeps the
// extremes over the sampled frames. The tests compare those extremes and the current state with
// what a move should look like. DestroyImmediate ends a model and leaves the fixture's pointers
// dangling until Model runs again. The last test drives an Animator on a bare object instead.
constexpr float kStep = 1.0f / 60.0f;

// Signed swing of a limb about its hip's x axis, in degrees (limbs rest unturned).
float Swing(const Transform* limb) {
  const Quaternion q = limb->localRotation();
  // Holds only for a turn purely about x, where x and w are the sine and cosine of half the angle:
  // 30 degrees gives atan2(0.259, 0.966), which is 15 degrees, doubled back to 30.
  return 2.0f * std::atan2(q.x, q.w) * 57.2957795f;
}

struct Range {
  // Starts inverted so that the first Add sets both ends; before that, span is hugely negative and
  // fails the greater-than checks below.
  float lo = 1e9f, hi = -1e9f;
  void Add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
  float span() const { return hi - lo; }
};

class AnimalAnimation : public ::testing::Test {
 protected:
  GameObject* Model(const std::string& species, Team team = Team::Ally) {
    GameObject* m = content::look::BuildSpeciesModel(species, team);
    content::look::MakeAnimalModel(m);
    body = m->transform()->Find("Body");
    animator = body->GetComponent<Animator>();
    limbs.clear();
    // A name the species lacks is skipped, so the list can be shorter than LimbNames, and is empty
    // for the snake.
    for (const std::string& name : LimbNames())
      if (Transform* t = body->Find(name)) limbs.push_back(t);
    return m;
  }
  Runtime rt;
  Transform* body = nullptr;
  Animator* animator = nullptr;
  std::vector<Transform*> limbs;
};

}  // namespace

TEST_F(AnimalAnimation, EveryModelWalksOnSeparateLimbsOnlyWhileWalkIsSet) {
  for (const std::string& species : SpeciesNames()) {
    SCOPED_TRACE(species);
    GameObject* m = Model(species);
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(m->GetComponent<CapsuleCollider>(), nullptr);
    if (species == "Snake") {
      EXPECT_TRUE(limbs.empty());
    } else {
      ASSERT_GE(limbs.size(), 2u);
    }
    // Standing: a second of idling leaves every limb where it rests.
    for (int i = 0; i < 60; ++i) {
      animator->Advance(kStep);
      for (const Transform* limb : limbs) ASSERT_NEAR(Swing(limb), 0.0f, 1e-3f) << limb->gameObject()->name;
    }
    animator->SetBool("walk", true);
    std::vector<Range> swing(limbs.size());
    // Past the cross-fade, half the limbs swing forward while the other half swing back.
    bool alternate = true;
    for (int i = 0; i < 60; ++i) {
      animator->Advance(kStep);
      int forward = 0, back = 0;
      for (size_t l = 0; l < limbs.size(); ++l) {
        const float a = Swing(limbs[l]);
        swing[l].Add(a);
        forward += a > 5.0f, back += a < -5.0f;
      }
      // Frames where no limb is past 5 degrees, as when all of them cross the middle, say nothing
      // about pairing and are skipped. With four limbs past it, two must be on each side.
      if (i >= 10 && forward + back > 0) alternate = alternate && forward == back;
    }
    EXPECT_TRUE(animator->IsInState("walk"));
    for (size_t l = 0; l < limbs.size(); ++l) EXPECT_GT(swing[l].span(), 40.0f) << limbs[l]->gameObject()->name;
    EXPECT_TRUE(alternate);
    // Stopping brings it back to idle and the limbs to rest.
    animator->SetBool("walk", false);
    for (int i = 0; i < 20; ++i) animator->Advance(kStep);
    EXPECT_TRUE(animator->IsInState("Idle"));
    for (const Transform* limb : limbs) EXPECT_NEAR(Swing(limb), 0.0f, 1e-3f) << limb->gameObject()->name;
    DestroyImmediate(m);
  }
}

TEST_F(AnimalAnimation, ClipsPlayedByNameReadAsTheirMove) {
  struct Sample {
    Range y, scaleY, roll, heading, limb;
  };
  struct Case {
    const char* state;
    float seconds;
    const char* after;  // the state it ends in
    bool (*reads)(const Sample&);
  };
  // Bounds such as y.hi < -0.15 or y.lo > 0.4 must hold on the very first sampled frame too, so
  // Play has to show those clips at once, without easing in from the standing height.
  const Case cases[] = {
      // Low in the water and bobbing, paddling.
      {"Swim", 1.2f, "Swim",
       [](const Sample& s) { return s.y.hi < -0.15f && s.y.span() > 0.08f && s.limb.span() > 40.0f; }},
      // A visible hop with a squash, then standing again.
      {"Jump", 0.8f, "Idle", [](const Sample& s) { return s.y.hi > 0.4f && s.scaleY.lo < 0.85f && s.scaleY.hi > 1.05f; }},
      {"Death", 1.0f, "Death", [](const Sample& s) { return s.roll.hi > 80.0f; }},
      {"Spin/Splash", 1.3f, "Spin/Splash", [](const Sample& s) { return s.heading.span() > 300.0f && s.y.lo < -0.5f; }},
      {"Fly", 0.8f, "Fly", [](const Sample& s) { return s.y.lo > 0.4f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A fresh model for each clip, so no pose or state carries over from the one before.
    GameObject* m = Model("Pig", Team::Enemy);
    animator->Play(c.state);
    Sample s;
    float heading = 0.0f, last = 0.0f;
    for (float t = 0.0f; t < c.seconds; t += kStep) {
      animator->Advance(kStep);
      s.y.Add(body->localPosition().y);
      s.scaleY.Add(body->localScale().y);
      const Quaternion q = body->localRotation();
      // The same half-angle formula as Swing, but about z; only the Death row's check reads it.
      s.roll.Add(2.0f * std::atan2(q.z, q.w) * 57.2957795f);
      // Where the nose points, unwrapped so whole turns add up.
      const Vector3 f = q * Vector3{0.0f, 0.0f, 1.0f};
      const float now = std::atan2(f.x, f.z) * 57.2957795f;
      float d = now - last;
      // Takes the shorter way round: from 170 to -170, d is -340, the rounding gives -1 and d
      // becomes 20. This is right only while the body turns less than half a circle per frame.
      d -= 360.0f * std::round(d / 360.0f);
      heading += d, last = now;
      s.heading.Add(heading);
      s.limb.Add(Swing(limbs.front()));
    }
    EXPECT_TRUE(c.reads(s)) << "y " << s.y.lo << ".." << s.y.hi << ", scale y " << s.scaleY.lo << ".." << s.scaleY.hi
                            << ", roll " << s.roll.hi << ", heading " << s.heading.span();
    EXPECT_TRUE(animator->IsInState(c.after)) << animator->currentStateName();
    DestroyImmediate(m);
  }
}

TEST_F(AnimalAnimation, EatDipsTheHeadFromStandingOrWalkingButNotWhenDead) {
  GameObject* m = Model("Sheep");
  for (bool walking : {false, true}) {
    animator->SetBool("walk", walking);
    // Gives the walk flag a frame to act before eat is triggered.
    animator->Advance(kStep);
    animator->SetTrigger("eat");
    Range pitch;
    animator->Advance(kStep);
    EXPECT_TRUE(animator->IsInState("eat"));
    for (int i = 0; i < 20; ++i) {
      animator->Advance(kStep);
      pitch.Add(Swing(body));
    }
    // A positive turn about x tips the +z nose down, so the high end measures the dip.
    EXPECT_GT(pitch.hi, 15.0f);
    // With the 21 frames since the trigger this makes 51, about 0.85 seconds, by which time eat
    // must have ended and returned to the state the walk flag selects.
    for (int i = 0; i < 30; ++i) animator->Advance(kStep);
    EXPECT_TRUE(animator->IsInState(walking ? "walk" : "Idle")) << animator->currentStateName();
  }
  animator->SetBool("walk", false);
  animator->Play("Death");
  // The trigger gets ten frames to pull the animal out of Death, and must not.
  animator->SetTrigger("eat");
  for (int i = 0; i < 10; ++i) animator->Advance(kStep);
  EXPECT_TRUE(animator->IsInState("Death"));
  DestroyImmediate(m);
}

TEST_F(AnimalAnimation, BaseBounceIsASquashAndAHopBackToIdle) {
  GameObject* base = GameObject::Create("Base");
  // This animator sits on the object it moves, so the object's own transform is read below, not a
  // Body child's.
  auto* a = base->AddComponent<Animator>();
  a->controller = content::look::BaseController();
  a->Advance(kStep);
  EXPECT_TRUE(a->IsInState("Idle"));
  a->Play("Bounce");
  Range y, scaleY;
  // Half a second has to cover the whole bounce, since the state and the resting height are
  // checked straight after it.
  for (int i = 0; i < 30; ++i) {
    a->Advance(kStep);
    y.Add(base->transform()->localPosition().y);
    scaleY.Add(base->transform()->localScale().y);
  }
  EXPECT_GT(y.hi, 0.25f);
  EXPECT_LT(scaleY.lo, 0.85f);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_NEAR(base->transform()->localPosition().y, 0.0f, 1e-4f);
}
