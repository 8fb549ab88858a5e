// An animal as its creators make it: the trigger and agent from its species, the model attached
// and named, the sides, the boss conversion and the growth steps.
#include <gtest/gtest.h>

#include "animal_fixture.h"
#include "animals/EmoteController.h"
#include "animals/ContactPoint.h"
#include "platform/core/Log.h"

using namespace game;
using animal_test::AnimalWorld;
using platform::Vector3;

TEST(AnimalSetupTest, CreationSizesTheTriggerFromTheRawReachAndSwitchesTheSensorOff) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally);

  EXPECT_EQ(a->hp, 200);
  // edge = reach 2 x 2 x the first child's scale 1.5
  EXPECT_EQ(a->_boxCollider->size(), Vector3(6.0f));
  // The centre is raised by half the edge, 6 / 2 = 3, so the box stands on the animal's origin and
  // reaches up to 6.
  EXPECT_EQ(a->_boxCollider->center(), Vector3(0.0f, 3.0f, 0.0f));
  // The species' moveSpeed is 1, so the agent's speed is a scaled figure and not the species value
  // itself.
  EXPECT_FLOAT_EQ(a->_agent->speed(), 6.0f);
  EXPECT_FLOAT_EQ(a->_agent->angularSpeed(), 600.0f);
  ASSERT_TRUE(a->_baseAnimator);
  EXPECT_EQ(a->_baseAnimator->gameObject()->name, "Base");
  ASSERT_TRUE(a->_emoteController) << "added when the animal has none";
  EXPECT_EQ(a->_emoteController->gameObject(), a->gameObject());
  // The template leaves this object active, so it is the creation that switches it off. Until a
  // battle turns it on, water and the edge do not harm the animal.
  EXPECT_FALSE(a->fallOffColliderObject->activeSelf());
}

TEST(AnimalSetupTest, ModelTakesTheFirstChildAsTheAnimalAndNamesIt) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally);
  platform::Transform* model = a->spawnTransform->GetChild(0);

  EXPECT_FALSE(model->gameObject()->GetComponent<platform::LODGroup>()->enabled());
  EXPECT_FLOAT_EQ(model->gameObject()->GetComponent<platform::CapsuleCollider>()->material().bounciness, 0.25f);
  platform::Transform* body = model->GetChild(0);
  platform::Transform* other = model->GetChild(1);
  // The template gives the two forms scales of 0.5 and 2; attaching the model sets both to 1,
  // including the form that is then switched off.
  EXPECT_EQ(body->localScale(), Vector3(1.0f));
  EXPECT_EQ(other->localScale(), Vector3(1.0f));
  EXPECT_EQ(a->_animalObject.get(), body->gameObject());
  EXPECT_EQ(a->_animator.get(), body->gameObject()->GetComponent<platform::Animator>());
  EXPECT_TRUE(body->gameObject()->activeSelf());
  EXPECT_FALSE(other->gameObject()->activeSelf());

  ASSERT_TRUE(a->contactPoint) << "a close-combat animal gets a contact point";
  // The contact point hangs on the animal and not on the model, 1 up and 1.5 ahead.
  EXPECT_EQ(a->contactPoint->transform()->parent(), a->transform());
  EXPECT_EQ(a->contactPoint->transform()->localPosition(), Vector3(0.0f, 1.0f, 1.5f));

  EXPECT_EQ(a->gameObject()->name, "Ally_Chicken_25");
  EXPECT_EQ(a->power, 25);
  a->SetTypeToAlly();
  EXPECT_EQ(a->gameObject()->name, "Ally_Chicken_25");
  // The suffix is appended on each call, even when the animal is already an enemy, and the leading
  // Ally stays. The name therefore records what was done to the animal; its current side has to be
  // read from type.
  a->SetTypeToEnemy();
  a->SetTypeToEnemy();
  EXPECT_EQ(a->type, BaseAnimal::Type::Enemy);
  EXPECT_EQ(a->gameObject()->name, "Ally_Chicken_25_enemy_enemy");
}

TEST(AnimalSetupTest, GrowthStepsRaiseSizeScaleAndStatsAndShowTheEffect) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally);
  platform::GameObject* group = platform::GameObject::Create("Group");
  a->transform()->SetParent(group->transform());
  EXPECT_EQ(a->transform()->localScale(), Vector3(1.0f)) << "a new animal keeps the template's scale";

  struct Step {
    BaseCreature::Size size;
    float scale;
    int maxHp, hp;
    float reach;
  };
  // hp is multiplied by each new size's multiplier; at L the L step applies once more.
  for (Step st : {Step{BaseCreature::Size::M, 1.5f, 300, 300, 3.0f}, Step{BaseCreature::Size::L, 2.0f, 400, 600, 4.0f},
                  Step{BaseCreature::Size::L, 2.0f, 400, 1200, 4.0f}}) {
    // No time passes between the steps, so effects of earlier ones are still alive and the count
    // is compared with the value just before feeding.
    const int before = animal_test::CountFx(animal_test::kGoodFxTag);
    a->GetFood(false);
    EXPECT_EQ(a->size, st.size);
    EXPECT_EQ(a->transform()->localScale(), Vector3(st.scale));
    // maxHp is worked out from the species value, 200 x 1.5 = 300 and then 200 x 2 = 400. hp
    // instead builds on its current value, 300 x 2 = 600 and then 1200, so it can stand above
    // maxHp.
    EXPECT_EQ(a->maxHp, st.maxHp);
    EXPECT_EQ(a->hp, st.hp);
    EXPECT_FLOAT_EQ(a->attackRange, st.reach);
    auto effects = platform::GameObject::FindGameObjectsWithTag(animal_test::kGoodFxTag);
    ASSERT_EQ(static_cast<int>(effects.size()), before + 1);
    platform::GameObject* effect = effects.back();
    // The effect joins the animal's parent and not the animal. The group has scale 1, so the world
    // scale equals the animal's new scale without being multiplied by it again.
    EXPECT_EQ(effect->transform()->parent(), group->transform());
    EXPECT_EQ(effect->transform()->lossyScale(), Vector3(st.scale));
    EXPECT_FLOAT_EQ(effect->transform()->position().y, a->transform()->position().y + 2.0f);
  }
  EXPECT_TRUE(a->IsMaxSize());

  const int before = animal_test::CountFx(animal_test::kGoodFxTag);
  a->GetFood(true);
  EXPECT_EQ(animal_test::CountFx(animal_test::kGoodFxTag), before) << "a hidden step shows no effect";
  w.s.rt.StepFrames(121);
  EXPECT_EQ(animal_test::CountFx(animal_test::kGoodFxTag), 0) << "effects last 2 s";
}

TEST(AnimalSetupTest, BossGrowsTwiceAndTakesItsPowerFiguresAndMaterial) {
  struct Case {
    float bosspower;
    int maxHp;
    float damage, knockBack;
  };
  // Grown to L: 400 hp, 10 damage, knockback 1.
  for (Case c : {Case{100.0f, 400, 5.0f, 1.15f}, Case{200.0f, 800, 10.0f, 1.3f}}) {
    // Doubling the boss power doubles hit points and damage, 400 to 800 and 5 to 10, and also the
    // knockback added to the base of 1, from 0.15 to 0.3. At power 100 the damage is half of the
    // grown animal's 10.
    AnimalWorld w;
    auto bossMat = platform::Material::Make({0.5f, 0.0f, 0.5f, 1.0f});
    w.s.flow->bossMat = bossMat;
    MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Unknown);
    // Collected before the conversion, with the inactive second form included, because the boss
    // look has to reach that form as well.
    std::vector<platform::MeshRenderer*> renderers = BaseAnimal::ModelRenderers(a->_animalObject->transform()->parent()->gameObject(), true);
    ASSERT_EQ(renderers.size(), 2u);
    std::vector<platform::TexturePtr> textures;
    // The texture itself is kept, since the conversion may give the renderer another material.
    for (auto* r : renderers) textures.push_back(r->sharedMaterial->texture);

    a->SetTypeToBoss(c.bosspower);
    EXPECT_EQ(a->type, BaseAnimal::Type::Enemy);
    EXPECT_EQ(a->gameObject()->name, "Unknown_Chicken_25_boss");
    EXPECT_EQ(a->size, BaseCreature::Size::L);
    EXPECT_EQ(a->transform()->localScale(), Vector3(2.5f));
    EXPECT_EQ(a->maxHp, c.maxHp) << c.bosspower;
    // Two growth steps alone would leave hp at 600; the conversion sets it to the new maximum.
    EXPECT_EQ(a->hp, c.maxHp) << c.bosspower;
    EXPECT_FLOAT_EQ(a->attackDamage, c.damage) << c.bosspower;
    EXPECT_FLOAT_EQ(a->knockBack, c.knockBack) << c.bosspower;
    EXPECT_TRUE(a->bossFX->activeSelf());
    EXPECT_EQ(animal_test::CountFx(animal_test::kGoodFxTag), 2) << "both growth steps show their effect";
    // The parts have different textures and the boss material has none, so one material shared by
    // all parts could not serve: its colour is combined with the texture of each part.
    for (size_t i = 0; i < renderers.size(); ++i) {
      EXPECT_EQ(renderers[i]->sharedMaterial->color, bossMat->color);
      EXPECT_EQ(renderers[i]->sharedMaterial->texture, textures[i]) << "each part keeps its own texture";
    }
    EXPECT_EQ(bossMat->texture, nullptr) << "the shared boss material is not changed";
  }
}

TEST(AnimalSetupTest, EmotesShowOverTheAnimalAndHideAfterTheirTime) {
  AnimalWorld w;
  MeleeAnimal* a = w.Spawn(BaseAnimal::Type::Ally);
  EmoteController* e = a->_emoteController.get();

  a->ShowEmote_Save(-99.0f);
  EXPECT_TRUE(e->isShowing);
  EXPECT_EQ(e->_currentEmote, EmoteController::Emote::Save);
  EXPECT_EQ(e->target.get(), a->transform());
  // 600 frames are 10 s, far beyond the default duration, so the negative value does not fall back
  // to it.
  w.s.rt.StepFrames(600);
  EXPECT_TRUE(e->isShowing) << "a Save bubble stays until replaced";

  a->ShowEmote_Alert(0.0f);  // 0: the default 2 s, then 1 s of hiding
  EXPECT_EQ(e->_currentEmote, EmoteController::Emote::Alert);
  EXPECT_FLOAT_EQ(e->duration, 2.0f);
  // Showing and hiding take 3 s, or 180 frames. At 170 the bubble is in its hiding phase and still
  // counts as showing; at 190 it is over.
  w.s.rt.StepFrames(170);
  EXPECT_TRUE(e->isShowing);
  w.s.rt.StepFrames(20);
  EXPECT_FALSE(e->isShowing);

  a->ShowEmote_Get(0.5f);
  a->HideEmote();
  EXPECT_FALSE(e->isShowing);
  a->ShowEmote_Mate(5.0f);
  // The Get bubble's sequence would end after 0.5 + 1 s, or 90 frames. At frame 100 the Mate
  // bubble, due to last 5 s, would be gone if HideEmote had left that sequence running.
  w.s.rt.StepFrames(100);
  EXPECT_TRUE(e->isShowing) << "the hidden Get's sequence does not hide the Mate bubble";

  platform::LogCapture log;
  // An unknown emote value is not fatal: it logs a warning and leaves the current emote unchanged.
  e->ShowEmote(a->transform(), static_cast<EmoteController::Emote>(9), 1.0f);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Emote 9"), 1);
  EXPECT_EQ(e->_currentEmote, EmoteController::Emote::Mate) << "the previous bubble serves again";

  e->isNoEmote = true;
  a->ShowEmote_Alert(1.0f);
  EXPECT_EQ(e->_currentEmote, EmoteController::Emote::Mate) << "a silenced controller shows nothing";
}
