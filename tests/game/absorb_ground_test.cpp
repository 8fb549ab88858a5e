// Island ground colours: a fade's rule (a new fade starts from the colour before the running
// one), its own material, and the colours every island of the real scene takes from the flow
// manager, the main island (made before the flow manager) included.
#include <gtest/gtest.h>

#include <vector>

#include "islands/IslandControl.h"
#include "islands/IslandGround.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "support/ContentFixture.h"

using namespace game;
using platform::Color;
using testing_support::ContentFixture;

namespace {
// Checks island ground colours channel by channel, alpha included, to within 0.0001. The first
// test instantiates one ground from a template, steps it through an interrupted fade and reads the
// visible colour from newMat, while _currentColor holds the colour a fade starts from. The second
// starts the real scene, gathers the grounds of the main island and the tagged pieces, and
// compares their five stored colours with the materials on the IslandManager instance.
void ExpectColor(const Color& actual, const Color& expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}
}  // namespace

TEST(AbsorbGroundTest, ANewFadeStartsFromTheColourBeforeTheRunningOne) {
  platform::Runtime rt;
  const Color grass{0.2f, 0.8f, 0.2f, 1.0f}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  auto shared = platform::Material::Make(grass);
  platform::GameObject* templ = platform::Templates::Create("GroundTemplate");
  auto* plane = templ->AddComponent<platform::MeshRenderer>();
  plane->sharedMaterial = shared;
  templ->AddComponent<IslandGround>()->_plane = plane;
  IslandGround* ground = platform::Instantiate(templ)->GetComponent<IslandGround>();
  // The copy gets one frame to start up before its colour and material are read.
  rt.Step();
  ExpectColor(ground->_currentColor, grass, "start");

  ground->ChangeColor(red);
  rt.StepFrames(30);  // half way
  ExpectColor(ground->newMat->color, glm::mix(grass, red, 0.5f), "half way to red");
  ground->ChangeColor(blue);
  rt.Step();
  // One frame of 60 from grass gives red 0.2 * 59/60 = 0.197; starting from the half-way mix,
  // whose red is 0.6, would give 0.59.
  ExpectColor(ground->newMat->color, glm::mix(grass, blue, 1.0f / 60.0f), "from the colour before the fade");
  // One frame more than the 59 still to run, so the fade must be over.
  rt.StepFrames(60);
  EXPECT_FALSE(ground->_isChangingColor);
  ExpectColor(ground->newMat->color, blue, "end");
  ExpectColor(ground->_currentColor, blue, "the next fade's start");
  ExpectColor(shared->color, grass, "the shared material");
}

TEST(AbsorbGroundTest, EveryIslandOfTheSceneTakesTheFlowManagersColours) {
  ContentFixture f;
  ASSERT_EQ(f.status(), 0) << f.error();
  ASSERT_TRUE(ContentFixture::PressStart());
  f.StepSeconds(1.0f);
  IslandManager* flow = IslandManager::Instance.get();
  IslandControl* main = IslandControl::Instance.get();
  ASSERT_NE(flow, nullptr);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(main->_islandGround) << "the main island has no ground";

  std::vector<IslandGround*> grounds{main->_islandGround.get()};
  for (const char* tag : {"IslandPiece", "EnemyIsland"})
    for (platform::GameObject* go : platform::GameObject::FindGameObjectsWithTag(tag))
      if (auto* piece = go->GetComponent<IslandPiece>(); piece && piece->islandGround())
        grounds.push_back(piece->islandGround());
  // At least three pieces besides the main island; without this, a search that found nothing would
  // let the loop pass on the main island alone.
  EXPECT_GT(grounds.size(), 3u);
  for (IslandGround* g : grounds) {
    SCOPED_TRACE(platform::PathOf(g).dump());
    // Compares the pointers, not the colours: an equal colour in a shared material would not do,
    // since fading that would recolour whatever else uses it.
    EXPECT_EQ(g->_plane->sharedMaterial, g->newMat) << "fades the ground's own material";
    // The expected values come from the manager's own materials, so giving those new colours does
    // not break the test.
    ExpectColor(g->_allyIslandColor, flow->allyIslandMaterial->color, "ally");
    ExpectColor(g->_fightingIslandColor, flow->fightingIslandMateral->color, "fighting");
    ExpectColor(g->_bossIslandColor, flow->bossIslandMateral->color, "boss");
    ExpectColor(g->_enemyIslandColor, flow->enemyIslandMateral->color, "enemy");
    ExpectColor(g->_emptyIslandColor, flow->emptyIslandMateral->color, "empty");
  }
}
