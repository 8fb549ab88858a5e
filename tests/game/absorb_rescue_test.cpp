// The main island's contact side through real contacts: rescues from logs, a piece's spot and
// the water, into an island with room and into a full one; food for the herd.
#include <gtest/gtest.h>

#include <cmath>

#include "island_fixture.h"
#include "islands/IslandSave.h"
#include "islands/IslandSaveCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace game;
using island_test::AddAnimal;
using island_test::IslandScene;
using island_test::StillAnimal;
using platform::Vector3;

namespace {
// Contacts start when something moves: the new objects start, then the main island stirs.
void Nudge(IslandScene& s) {
  s.rt.Step();
  platform::Transform* t = s.island->transform();
  for (int i = 0; i < 3; ++i) {
    t->position(t->position() + Vector3(0, 0, 0.001f));
    s.rt.Step();
  }
}

// A floating log at `pos` carrying a stranded animal.
StillAnimal* Log(IslandScene& s, const Vector3& pos) {
  IslandPiece* log = s.Piece(content::kSavingIslandTemplate, pos);
  StillAnimal* animal = AddAnimal(log->spawnParent.get(), pos);
  static_cast<IslandSave*>(log)->CreatureTransform = animal;
  return animal;
}

// An animal swimming at `pos`, with the volumes an animal has.
StillAnimal* Swimmer(const Vector3& pos) {
  StillAnimal* animal = AddAnimal(nullptr, pos);
  platform::GameObject* go = animal->gameObject();
  go->tag = "helpCreature";
  go->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{.useGravity = false, .isKinematic = true});
  go->AddComponent<platform::BoxCollider>(platform::BoxColliderDef{.isTrigger = true});
  return animal;
}

bool Holds(const IslandControl* island, const BaseAnimal* animal) {
  for (const auto& a : island->animals)
    if (a.get() == animal) return true;
  return false;
}
}  // namespace

TEST(AbsorbRescueTest, LoggedAnimalsJoinOnTheEdgeTheyCameFrom) {
  IslandScene s;
  s.rt.Step();
  // 9 units out: within the rescue sphere's reach of a log, short of the edge volume's.
  const Vector3 directions[] = {glm::normalize(Vector3(1, 0, 1)), {-0.6f, 0, -0.8f}, {-1, 0, 0}, {0.28f, 0, -0.96f}};
  std::vector<StillAnimal*> animals;
  std::vector<platform::Ref<platform::GameObject>> logs;
  for (const Vector3& d : directions) {
    animals.push_back(Log(s, d * 9.0f));
    logs.emplace_back(animals.back()->transform()->parent()->parent()->parent()->gameObject());
  }
  s.island->maxAnimalAmount = 4;
  Nudge(s);

  const Vector3 centre = s.island->transform()->position();
  for (size_t i = 0; i < animals.size(); ++i) {
    StillAnimal* a = animals[i];
    SCOPED_TRACE(i);
    EXPECT_FALSE(logs[i]) << "the log stays after its rescue";
    ASSERT_TRUE(Holds(s.island, a));
    EXPECT_EQ(a->transform()->parent(), s.island->AnimalGroup.get());
    EXPECT_EQ(a->itsIsland.get(), s.island);
    EXPECT_EQ(a->type, BaseAnimal::Type::Ally);
    EXPECT_EQ(a->onDamageOrDead.listenerCount(), 1);
    const Vector3 expected = centre + directions[i] * 5.5f;
    EXPECT_NEAR(a->transform()->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(a->transform()->position().z, expected.z, 1e-3f);
  }
  EXPECT_FLOAT_EQ(s.island->_targetSize, 1.0f) << "a log grew the island";
}

TEST(AbsorbRescueTest, FullIslandTakesNobodyAndASwimmerIsNeverRescuedLater) {
  IslandScene s(1.0f, [&s] {
    for (int i = 0; i < 4; ++i) AddAnimal(s.island->AnimalGroup.get(), {0, 0, 0});
  });
  s.flow->smallIslandAbsorbSize = 0.0f;  // the piece below makes no room
  s.rt.Step();
  ASSERT_TRUE(s.island->isAnimalMax());

  IslandPiece* piece = s.Piece(content::kEmptyIslandTemplate, {7.5f, 0, 0});
  StillAnimal* onSpot = AddAnimal(piece->spawnParent.get(), {7.5f, 0, 0});
  piece->spawnParent->gameObject()->tag = "helpCreature";
  piece->spawnParent->gameObject()->AddComponent<IslandSave>()->CreatureTransform = onSpot;
  const platform::Ref<StillAnimal> spotAnimal = onSpot;
  const platform::Ref<StillAnimal> logAnimal = Log(s, {0, 0, 9});
  StillAnimal* swimmer = Swimmer({-6.5f, -2, 0});
  Nudge(s);

  EXPECT_FALSE(spotAnimal) << "the spot's animal goes with its spot";
  EXPECT_FALSE(piece->spawnParent);
  EXPECT_FALSE(logAnimal) << "the log's animal goes with its log";
  EXPECT_EQ(swimmer->gameObject()->tag, "Creature");
  EXPECT_FALSE(Holds(s.island, swimmer));
  EXPECT_EQ(s.island->animalsCount(), 4);
  platform::Transform* sphere = s.island->inner->Find("RescueSphere");
  ASSERT_NE(sphere, nullptr);
  auto* record = sphere->gameObject()->GetComponent<IslandSave>();
  ASSERT_NE(record, nullptr) << "the swimmer's record is kept on the rescue sphere";
  EXPECT_EQ(record->CreatureTransform.get(), swimmer);

  // Room now, and the swimmer met again: it stays where it is.
  s.island->maxAnimalAmount = 10;
  const Vector3 here = s.island->transform()->position();
  for (const Vector3& to : {here + Vector3(40, 0, 0), here}) {
    s.island->transform()->position(to);
    s.rt.StepFrames(2);
  }
  EXPECT_FALSE(Holds(s.island, swimmer));
  EXPECT_EQ(s.island->animalsCount(), 4);
}

TEST(AbsorbRescueTest, FoodFeedsOneAnimalNotYetLargestOrIsJustEaten) {
  using Size = BaseCreature::Size;
  struct Case {
    std::vector<Size> sizes;
    int fed;  // index of the animal that grows, or -1
  };
  for (const Case& c : {Case{{Size::L, Size::L, Size::L}, -1}, Case{{Size::L, Size::S, Size::L}, 1}}) {
    std::vector<StillAnimal*> herd;
    IslandScene s(1.0f, [&] {
      for (Size size : c.sizes) {
        herd.push_back(AddAnimal(s.island->AnimalGroup.get(), {0, 0, 0}));
        herd.back()->size = size;
      }
    });
    s.rt.Step();
    IslandPiece* food = s.Piece(content::kFoodIslandTemplate, {30, 0, 0});
    platform::Transform* item = food->transform()->Find("Body/Food");
    ASSERT_NE(item, nullptr);
    s.rt.Step();
    // Sail over the food island: the item meets the pick-up sphere.
    for (int i = 1; i <= 20; ++i) {
      s.island->transform()->position({1.1f * static_cast<float>(i), 0, 0});
      s.rt.Step();
    }
    EXPECT_FALSE(item->gameObject()->activeSelf()) << "the food was not eaten";
    for (size_t i = 0; i < herd.size(); ++i)
      EXPECT_EQ(herd[i]->size, static_cast<int>(i) == c.fed ? Size::M : c.sizes[i]) << "animal " << i;
    EXPECT_TRUE(food->isMerged) << "the food island itself is picked up like any piece";
  }
}
