// The animal templates and the species model templates as the level generator copies them:
// every species of the shipped records in both forms, the parts of the two animal kinds, and
// copies whose references stay inside the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "animals/ContactPoint.h"
#include "animals/MeleeAnimal.h"
#include "animals/RangeAnimal.h"
#include "animals/SkillBox.h"
#include "content/GameScene.h"
#include "content/animals/AnimalTemplates.h"
#include "content/data/DesignDataLoader.h"
#include "content/look/AnimalModels.h"
#include "platform/animation/Animator.h"
#include "platform/app/AppOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LODGroup.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

// Walks from the object's transform up through its parents until it meets root. The root itself
// counts as inside. A null reference fails both casts, leaves t null and gives false.
bool Inside(const Object* ref, const GameObject* root) {
  const Transform* t = nullptr;
  if (auto* go = dynamic_cast<const GameObject*>(ref)) t = go->transform();
  else if (auto* c = dynamic_cast<const Component*>(ref)) t = c->transform();
  for (; t; t = t->parent())
    if (t == root->transform()) return true;
  return false;
}

class AnimalTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Null on failure, with the reason in error. A fatal failure in SetUp keeps the test body from
    // running, so the tests can use data without checking it.
    data = content::LoadDesignData(content::ShippedDataFolder(), error);
    ASSERT_TRUE(data) << error;
    // The game's setup builds the projectiles the records' references need, then the animals.
    content::SetupGameContent(AppOptions{}, data);
    content::BuildAnimalTemplates(*data);
  }
  // Declared before data, so it exists before SetUp runs and is destroyed after the records, whose
  // forms refer to objects living in it.
  Runtime rt;
  std::shared_ptr<game::GoogleDataSync> data;
};

}  // namespace

TEST_F(AnimalTemplates, EverySpeciesHasBothFormsAsAnimatedModelTemplates) {
  // The loop below checks whatever it is given, so the count is what notices a species dropped
  // from the records. Adding a species means changing it.
  ASSERT_EQ(data->creatureDatas.size(), 19u);
  for (const auto& creature : data->creatureDatas) {
    // The loop takes addresses so that the name check can tell the forms apart by comparing
    // pointers: Snake gives "Snake_Ally" for the first and "Snake_Enemy" for the second.
    for (const auto* form : {&creature->allyForm, &creature->enemyForm}) {
      SCOPED_TRACE(form->name);
      EXPECT_EQ(form->name, creature->creatureName + (form == &creature->allyForm ? "_Ally" : "_Enemy"));
      GameObject* model = form->target.get();
      ASSERT_NE(model, nullptr);
      // The record must refer to the registered template itself, not to another object of the same
      // name.
      EXPECT_EQ(model, Templates::Find(form->name));
      auto* capsule = model->GetComponent<CapsuleCollider>();
      ASSERT_NE(capsule, nullptr);
      EXPECT_FALSE(capsule->isTrigger());
      EXPECT_GT(capsule->radius(), 0.1f);
      // The height includes both round caps, so anything below twice the radius could not be a
      // capsule: a radius of 0.5 needs a height of at least 1.
      EXPECT_GE(capsule->height(), 2.0f * capsule->radius());
      EXPECT_NE(model->GetComponent<LODGroup>(), nullptr);

      // Guards GetChild(0) on the next line. The animator sits on this first child and not on the
      // model's root.
      ASSERT_GE(model->transform()->childCount(), 1);
      Transform* body = model->transform()->GetChild(0);
      EXPECT_EQ(body->gameObject()->name, "Body");
      auto* animator = body->GetComponent<Animator>();
      ASSERT_NE(animator, nullptr);
      // State names are matched as written, including the mixed capitals: "walk" and "eat" are
      // lower case, the others are not.
      for (const char* state : {"Idle", "walk", "eat", "Jump", "Death", "Spin/Splash", "Fly", "Swim"})
        EXPECT_TRUE(animator->HasState(state)) << state;
      // "walk" has to be a bool and "eat" a trigger, besides both being states. Each kind is kept
      // in its own collection, so a parameter declared as the wrong kind fails here.
      EXPECT_TRUE(animator->controller->bools.count("walk"));
      const auto& triggers = animator->controller->triggers;
      EXPECT_NE(std::find(triggers.begin(), triggers.end(), "eat"), triggers.end());
      EXPECT_TRUE(animator->IsInState("Idle"));

      // LimbNames covers all species, so a name missing from this body is simply skipped. Only the
      // total is judged: none for the snake, at least two for the rest.
      int limbs = 0;
      for (const std::string& name : content::look::LimbNames())
        if (Transform* limb = body->Find(name)) {
          EXPECT_EQ(limb->parent(), body) << name;
          EXPECT_NE(limb->GetComponent<MeshRenderer>(), nullptr) << name;
          ++limbs;
        }
      if (creature->creatureName == "Snake") EXPECT_EQ(limbs, 0);
      else EXPECT_GE(limbs, 2);
    }
  }
}

TEST_F(AnimalTemplates, BothKindsCarryEveryPart) {
  for (const char* name : {content::kMeleeAnimalTemplate, content::kRangeAnimalTemplate}) {
    SCOPED_TRACE(name);
    // The std::string makes this compare the text; comparing the two char pointers would compare
    // addresses.
    const bool melee = std::string(name) == content::kMeleeAnimalTemplate;
    GameObject* root = Templates::Find(name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "Creature");
    EXPECT_EQ(root->layer, 8);
    auto* animal = root->GetComponent<game::BaseAnimal>();
    ASSERT_NE(animal, nullptr);
    // The lookup by base class finds either kind, so both casts are checked: the matching one must
    // succeed and the other must fail.
    EXPECT_EQ(dynamic_cast<game::MeleeAnimal*>(animal) != nullptr, melee);
    EXPECT_EQ(dynamic_cast<game::RangeAnimal*>(animal) != nullptr, !melee);
    EXPECT_EQ(animal->type, game::BaseAnimal::Type::Ally);
    EXPECT_EQ(animal->size, game::BaseCreature::Size::S);
    // Templates carry no species record. It is set just before copying, as the next test does.
    EXPECT_EQ(animal->creatureData, nullptr);

    auto* agent = root->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_LE(agent->stoppingDistance(), 0.25f);
    EXPECT_GT(agent->radius(), 0.2f);
    EXPECT_LE(agent->radius(), 1.0f);
    auto* obstacle = root->GetComponent<NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    // Carving is configured in advance, but the obstacle starts switched off beside the agent on
    // the same object.
    EXPECT_TRUE(obstacle->carving());
    EXPECT_FALSE(obstacle->enabled());
    auto* body = root->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    // With X and Z frozen and Y free, the animal can turn about the vertical axis but cannot tip
    // over.
    EXPECT_TRUE(HasConstraint(body->constraints(), RigidbodyConstraints::FreezeRotationX));
    EXPECT_TRUE(HasConstraint(body->constraints(), RigidbodyConstraints::FreezeRotationZ));
    EXPECT_FALSE(HasConstraint(body->constraints(), RigidbodyConstraints::FreezeRotationY));
    auto* box = root->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());

    Transform* base = root->transform()->GetChild(0);
    EXPECT_EQ(base->gameObject()->name, "Base");
    auto* baseAnimator = base->GetComponent<Animator>();
    ASSERT_NE(baseAnimator, nullptr);
    EXPECT_TRUE(baseAnimator->HasState("Idle"));
    EXPECT_TRUE(baseAnimator->HasState("Bounce"));
    // The species model is attached under this transform, so being a child of Base makes the model
    // follow the movement of Base.
    ASSERT_TRUE(animal->spawnTransform);
    EXPECT_EQ(animal->spawnTransform->parent(), base);

    ASSERT_TRUE(animal->fallOffColliderObject);
    auto* sensor = animal->fallOffColliderObject->GetComponent<SphereCollider>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->isTrigger());
    EXPECT_LE(sensor->radius(), 0.5f);
    Transform* hitBox = root->transform()->Find("CreatureHitBox");
    ASSERT_NE(hitBox, nullptr);
    EXPECT_EQ(hitBox->parent(), root->transform());
    EXPECT_EQ(hitBox->gameObject()->tag, "CreatureHitBox");
    ASSERT_NE(hitBox->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(hitBox->GetComponent<BoxCollider>()->isTrigger());

    if (melee) {
      auto* m = static_cast<game::MeleeAnimal*>(animal);
      ASSERT_TRUE(m->contactPoint);
      EXPECT_EQ(m->contactPoint->transform()->parent(), root->transform());
      // The offset is multiplied by the model scale, so changing kAnimalModelScale must move the
      // contact point with it. The position is local to the root, which the line above makes its
      // parent.
      EXPECT_EQ(m->contactPoint->transform()->localPosition(), (Vector3{0.0f, 0.5f, 0.65f} * content::kAnimalModelScale));
      ASSERT_TRUE(m->skillBox);
      EXPECT_TRUE(m->skillBox->isTrigger());
      EXPECT_FALSE(m->skillBox->enabled());
      auto* skill = m->skillBox->GetComponent<game::SkillBox>();
      ASSERT_NE(skill, nullptr);
      // Points back from the box to the animal that owns it. The next test checks that a copy's
      // box names the copy instead of the template.
      EXPECT_EQ(skill->caster.get(), animal);
    } else {
      auto* r = static_cast<game::RangeAnimal*>(animal);
      ASSERT_TRUE(r->firingPoint);
      EXPECT_EQ(r->firingPoint->parent(), root->transform());
    }

    ASSERT_TRUE(animal->runSmokeTrail);
    EXPECT_FALSE(animal->runSmokeTrail->playOnAwake);
    EXPECT_FALSE(animal->runSmokeTrail->isEmitting());
    // Pointers to the references are listed so that the loop looks at the animal's own members.
    // Each effect must start inactive, by its own flag, and hang somewhere below the root.
    for (const Ref<GameObject>* fx : {&animal->bossFX, &animal->waterRippleFX, &animal->smokeTrail}) {
      ASSERT_TRUE(*fx);
      EXPECT_FALSE((*fx)->activeSelf()) << (*fx)->name;
      EXPECT_TRUE(Inside(fx->get(), root)) << (*fx)->name;
    }
  }
}

TEST_F(AnimalTemplates, ACopyWithItsModelPointsOnlyInsideItself) {
  for (const char* name : {content::kMeleeAnimalTemplate, content::kRangeAnimalTemplate}) {
    SCOPED_TRACE(name);
    const bool melee = std::string(name) == content::kMeleeAnimalTemplate;
    // As the generator does it: the species record on the template, a copy, a model below it.
    const auto& creature = data->creatureDatas[melee ? 0 : 10];
    // The melee template gets the first species record and the range template the eleventh.
    GameObject* tpl = Templates::Find(name);
    // A copy made before any record was set comes up without one.
    GameObject* bare = Instantiate(tpl);
    EXPECT_EQ(bare->GetComponent<game::BaseAnimal>()->creatureData, nullptr);
    DestroyImmediate(bare);
    // The record is placed on the template so that Instantiate carries it into the copy, and is
    // removed right after so that the template is without a species again. The copy must keep its
    // own hold on the record.
    tpl->GetComponent<game::BaseAnimal>()->creatureData = creature;
    GameObject* copy = Instantiate(tpl);
    tpl->GetComponent<game::BaseAnimal>()->creatureData.reset();
    auto* animal = copy->GetComponent<game::BaseAnimal>();
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->creatureData, creature);

    // Copying has to redirect these references to the matching parts of the copy. One still aimed
    // at the template would climb to the template's root, never meet the copy, and fail Inside.
    const Object* refs[] = {animal->spawnTransform.get(), animal->runSmokeTrail.get(), animal->bossFX.get(),
                            animal->waterRippleFX.get(), animal->smokeTrail.get(),
                            animal->fallOffColliderObject.get()};
    for (const Object* ref : refs) {
      ASSERT_NE(ref, nullptr);
      EXPECT_TRUE(Inside(ref, copy));
    }
    if (melee) {
      auto* m = static_cast<game::MeleeAnimal*>(animal);
      EXPECT_TRUE(Inside(m->contactPoint.get(), copy));
      EXPECT_TRUE(Inside(m->skillBox.get(), copy));
      EXPECT_EQ(m->skillBox->GetComponent<game::SkillBox>()->caster.get(), animal);
    } else {
      EXPECT_TRUE(Inside(static_cast<game::RangeAnimal*>(animal)->firingPoint.get(), copy));
    }

    // The model is created below the spawn transform first and handed to the animal afterwards.
    // SetAnimalTransform must then pick the animator on the model's "Body" child, not the one on
    // Base.
    GameObject* model = Instantiate(creature->allyForm.target.get(), animal->spawnTransform.get());
    animal->SetAnimalTransform(model);
    ASSERT_TRUE(animal->_animator);
    EXPECT_EQ(animal->_animator->transform(), model->transform()->Find("Body"));
    EXPECT_TRUE(animal->_animator->HasState("Swim"));
    // Takes the model along, since it hangs below the copy, so the second kind starts without
    // leftovers.
    DestroyImmediate(copy);
  }
}
