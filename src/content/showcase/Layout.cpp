// The layout showcase: the game scene of a level as the map generator lays it out, dressed as
// the player sees it at the start of play: water, the main island with its herd in the middle,
// the islands of the inner orbits with their decorations and enemy crews, the HUD's top bar,
// power badges, a tap button and the joystick.
#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "content/GameScene.h"
#include "content/look/IslandLooks.h"
#include "content/look/Palette.h"
#include "content/look/AnimalModels.h"
#include "content/look/UIKit.h"
#include "content/look/World.h"
#include "content/showcase/Showcases.h"
#include "islands/IslandPiece.h"
#include "levelflow/LevelController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Sprite.h"

namespace content::showcase {

using namespace platform;
using namespace content::look;

namespace {

// Half the visible height at a player's zoom, the main island's radius, and how far above the
// screen's middle the main island sits (world units on screen).
constexpr float kViewSize = 27.0f;
constexpr float kMainRadius = 4.6f;
constexpr float kMainLift = -2.0f;
constexpr float kEnemyWeight = 20.0f;

const char* const kCrew[] = {"Wolf", "Buffalo", "Rhino", "Tiger", "Gorilla", "Fox", "Snake", "Owl"};

// Dresses the islands once the map generator has placed them (in its first frame).
class LayoutDresser : public Component {
 public:
  Ref<Camera> camera;
  Ref<Transform> badgeLayer;
  Ref<Transform> mainIsland;
  Ref<Text> levelText;
  bool done = false;

  void Update() override {
    if (done) return;
    done = true;
    int crew = 0;
    Scene* scene = SceneManager::GetActiveScene();
    std::vector<game::IslandPiece*> pieces;
    for (GameObject* root : scene->GetRootGameObjects())
      for (auto* piece : root->GetComponentsInChildren<game::IslandPiece>()) pieces.push_back(piece);
    ShowLevel();
    Frame(pieces);
    for (auto* piece : pieces) Dress(*piece, crew);
  }

 private:
  // The level's number in the top bar, and the deep violet water of a boss level.
  void ShowLevel() {
    GameObject* go = GameObject::Find("LevelController");
    auto* controller = go ? go->GetComponent<game::LevelController>() : nullptr;
    if (!controller) return;
    if (levelText) levelText->text = "Level " + std::to_string(controller->currentLevel);
    if (controller->IsBossLevel())
      if (GameObject* water = GameObject::Find("Water")) SetWaterLook(water, true);
  }

  // A player's view: the main island large in the middle, sailed to the spot of the map with the
  // richest neighbourhood (an enemy island first, then a neutral one, food and a chest), so the
  // picture shows what play looks like a few seconds in.
  void Frame(const std::vector<game::IslandPiece*>& pieces) {
    if (!camera || !mainIsland) return;
    const float sinPitch = std::sin(55.0f * math::kDeg2Rad);
    // Zoom out a step at a time only until some spot shows an enemy island.
    for (float size : {kViewSize, kViewSize * 1.12f, kViewSize * 1.25f})
      if (FrameAt(pieces, size, sinPitch) >= kEnemyWeight) return;
  }

  // Frames at `size`; returns the score of the spot taken (kEnemyWeight or more: an enemy island
  // shows; all the other kinds together score less).
  float FrameAt(const std::vector<game::IslandPiece*>& pieces, float size, float sinPitch) {
    using Type = game::IslandBase::IslandType;
    camera->orthographicSize = size;
    const float halfW = size * camera->aspect() - 1.0f;
    // Ground depth shown above and below the main island: the top bar and the joystick cover
    // the screen's edges, so only islands in the free middle band count.
    const float ahead = (size * 0.78f + kMainLift) / sinPitch;
    const float behind = (size * 0.45f - kMainLift) / sinPitch;
    const float mainR = kMainRadius * 1.125f;
    Vector3 best{0.0f};
    float bestScore = -1e9f, bestShift = 0.0f;
    // The follow camera trails the island a little, so it may sit a few units off the middle.
    for (float z = -70.0f; z <= 70.0f; z += 1.5f)
      for (float x = -70.0f; x <= 70.0f; x += 1.5f)
        for (float shift : {0.0f, -3.5f, 3.5f}) {
          const Vector3 c{x, 0.0f, z};
          bool clear = true;
          int enemies = 0, neutrals = 0, food = 0, chests = 0;
          for (auto* piece : pieces) {
            const Vector3 d = piece->transform()->position() - c;
            const float r = piece->IslandScale * kIslandLookRadius * 1.1f;
            if (glm::length(Vector3{d.x, 0.0f, d.z}) < mainR + r + 2.5f) { clear = false; break; }
            // An enemy island shows whole with its badge above it; others need most of them on screen.
            const float in = piece->type == Type::Enemy ? r + 0.5f : r * 0.3f;
            const float badge = piece->type == Type::Enemy ? 4.5f : 0.0f;
            if (std::abs(d.x - shift) + in > halfW || d.z - in < -behind || d.z + in + badge > ahead) continue;
            switch (piece->type) {
              case Type::Enemy: ++enemies; break;
              case Type::Food: ++food; break;
              case Type::Coin: ++chests; break;
              default: ++neutrals; break;
            }
          }
          if (!clear) break;
          const float score = kEnemyWeight * static_cast<float>(std::min(enemies, 1)) + 2.0f * static_cast<float>(std::min(enemies, 2)) +
                              5.0f * static_cast<float>(std::min(neutrals, 1)) + 1.5f * static_cast<float>(std::min(neutrals, 3)) +
                              4.0f * static_cast<float>(std::min(food, 1)) + 4.0f * static_cast<float>(std::min(chests, 1)) -
                              0.02f * glm::length(c) - (shift != 0.0f ? 1.0f : 0.0f);
          if (score > bestScore) bestScore = score, best = c, bestShift = shift;
        }
    mainIsland->position(best);
    camera->transform()->parent()->localPosition({best.x + bestShift, 0.0f, best.z + kMainLift / sinPitch});
    return bestScore;
  }

  void Dress(game::IslandPiece& piece, int& crew) {
    const float s = piece.IslandScale;
    // The island's own start-up scales these two nodes; the showcase does it for the picture.
    if (piece.inner) piece.inner->localScale(Vector3{s});
    if (piece.outer) piece.outer->localScale({s + 0.1f, 1.0f, s + 0.1f});
    using Type = game::IslandBase::IslandType;
    Transform* spawn = piece.spawnParent ? piece.spawnParent.get() : piece.transform();
    if (piece.type == Type::Enemy) {
      const int n = std::max(2, static_cast<int>(std::round(s * 3.0f)));
      for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n) + 0.6f;
        GameObject* m = BuildSpeciesModel(kCrew[(crew++) % 8], Team::Enemy, spawn);
        m->transform()->localPosition({std::sin(a) * s * 1.5f, 0.35f * s, std::cos(a) * s * 1.5f});
        m->transform()->localRotation(math::Euler(0.0f, 180.0f + a * 20.0f, 0.0f));
        m->transform()->localScale(Vector3{2.4f});
        m->AddComponent<Animator>()->controller = AnimalController();
      }
      Badge(piece.transform()->position() + Vector3{0.0f, 0.0f, s * kIslandLookRadius + 4.5f},
            std::to_string(60 + 35 * n), palette::kEnemy);
    } else if (piece.type == Type::Coin) {
      // Gold sparkles rising over the chest.
      auto* fx = GameObject::Create("Sparkles", piece.transform())->AddComponent<ParticleSystem>();
      fx->transform()->localPosition({0.0f, 2.4f, 0.0f});
      fx->shape = EmitShape::Cone;
      fx->coneAngle = 35.0f;
      fx->shapeRadius = 0.6f;
      fx->rateOverTime = 14.0f;
      fx->startLifetime = {0.8f, 1.4f};
      fx->startSpeed = {1.0f, 2.2f};
      fx->startSize = {0.5f, 0.9f};
      fx->startColor = palette::kGold;
      fx->startColor2 = Color{1.0f, 1.0f, 0.8f, 1.0f};
      fx->useColorOverLifetime = true;
      fx->additive = true;
      for (int i = 0; i < 60; ++i) fx->Simulate(1.0f / 60.0f);  // already sparkling in the first picture
    } else if (piece.type == Type::Saving) {
      GameObject* m = BuildSpeciesModel("Sheep", Team::Ally, spawn);
      m->transform()->localPosition({0.0f, 0.35f, 0.0f});
      m->transform()->localRotation(math::Euler(0.0f, 200.0f, 0.0f));
      m->transform()->localScale(Vector3{2.2f});
    }
  }

  // A power badge on the HUD over a world point.
  void Badge(const Vector3& world, const std::string& power, const Color& color) {
    if (!camera || !badgeLayer) return;
    Vector3 p = camera->WorldToScreenPoint(world);
    Canvas* canvas = badgeLayer->gameObject()->GetComponentInParent<Canvas>();
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    Image* panel = MakePanel(badgeLayer.get(), "PowerBadge", color);
    panel->rectTransform()->Place({0.0f, 0.0f}, {0.5f, 0.5f}, {p.x / k, p.y / k}, {190.0f, 78.0f});
    Text* t = MakeText(panel->transform(), "Power", power, 46.0f);
    t->rectTransform()->Stretch(8.0f, 4.0f, 8.0f, 4.0f);
  }
};

Text* BuildHud(Transform* canvas) {
  namespace p = palette;
  // Top bar: level, enemy counter, gold.
  Image* bar = MakePanel(canvas, "TopPanel", Color{1.0f, 1.0f, 1.0f, 0.92f});
  bar->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {1010.0f, 150.0f});
  Text* level = MakeText(bar->transform(), "LevelText", "Level 1", 58.0f, p::kButtonOrange);
  level->alignment = TextAnchor::MiddleLeft;
  level->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {44.0f, 0.0f}, {320.0f, 100.0f});

  RectTransform* enemyInfo = MakeRect(bar->transform(), "EnemyInfo");
  enemyInfo->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 110.0f});
  auto* icon = MakeRect(enemyInfo->transform(), "EnemyIcon")->gameObject()->AddComponent<Image>();
  icon->sprite = sprites::Circle(128);
  icon->color = p::kEnemy;
  icon->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {96.0f, 96.0f});
  auto* star = MakeRect(icon->transform(), "Star")->gameObject()->AddComponent<Image>();
  star->sprite = sprites::Star(128);
  star->rectTransform()->Stretch(16.0f, 16.0f, 16.0f, 16.0f);
  Text* counter = MakeText(enemyInfo->transform(), "EnemyIslandAmount", "0/2", 66.0f);
  counter->alignment = TextAnchor::MiddleLeft;
  counter->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {126.0f, 0.0f}, {180.0f, 100.0f});

  RectTransform* gold = MakeRect(bar->transform(), "Gold");
  gold->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-36.0f, 0.0f}, {260.0f, 110.0f});
  auto* coin = MakeRect(gold->transform(), "Coin")->gameObject()->AddComponent<Image>();
  coin->sprite = sprites::Circle(128);
  coin->color = p::kGold;
  coin->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
  auto* coinRing = MakeRect(coin->transform(), "Ring")->gameObject()->AddComponent<Image>();
  coinRing->sprite = sprites::Ring(128, 0.14f);
  coinRing->color = p::kGoldDark;
  coinRing->rectTransform()->Stretch(10.0f, 10.0f, 10.0f, 10.0f);
  Text* goldText = MakeText(gold->transform(), "GoldAmount", "120", 60.0f, p::kGold);
  goldText->alignment = TextAnchor::MiddleRight;
  goldText->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {160.0f, 100.0f});

  // The tap-to-boost button: a round button inside its gauge ring.
  RectTransform* boostGroup = MakeRect(canvas, "BattleBoost");
  boostGroup->Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 120.0f}, {250.0f, 250.0f});
  auto* track = MakeRect(boostGroup->transform(), "GaugeTrack")->gameObject()->AddComponent<Image>();
  track->sprite = sprites::Ring(256, 0.14f);
  track->color = Color{1.0f, 1.0f, 1.0f, 0.55f};
  track->raycastTarget = false;
  track->rectTransform()->Stretch();
  auto* gauge = MakeRect(boostGroup->transform(), "GaugeFill")->gameObject()->AddComponent<Image>();
  gauge->sprite = sprites::Ring(256, 0.14f);
  gauge->type = Image::Type::Filled;
  gauge->fillMethod = Image::FillMethod::Radial360;
  gauge->fillAmount = 0.65f;
  gauge->color = p::kGold;
  gauge->raycastTarget = false;
  gauge->rectTransform()->Stretch();
  RectTransform* face = MakeRect(boostGroup->transform(), "BoostButton");
  face->Stretch(34.0f, 34.0f, 34.0f, 34.0f);
  auto* faceImg = face->gameObject()->AddComponent<Image>();
  faceImg->sprite = sprites::Circle(256);
  faceImg->color = p::kButtonOrange;
  auto* boost = face->gameObject()->AddComponent<Button>();
  boost->targetGraphic = faceImg;
  Text* tap = MakeText(face->transform(), "Caption", "TAP!", 58.0f);
  tap->rectTransform()->Stretch();
  return level;
}

}  // namespace

void BuildLayout(const AppOptions& options) {
  // The same picture on every run unless a seed is given.
  Random::InitState(options.seed.value_or(20261223u));
  // The game scene's camera; the dresser frames it at a player's zoom once the islands are placed.
  Camera* cam = BuildGameSceneWithCamera(options);

  // The main island in the middle, with its herd.
  GameObject* main = GameObject::Create("MainIsland");
  main->tag = "MainIsland";
  IslandLookDef def;
  def.radius = kMainRadius;
  def.kind = IslandLook::Main;
  def.fencePosts = 22;
  def.trees = 2;
  def.bushes = 3;
  def.rocks = 1;
  def.flowers = 5;
  def.seed = 7;
  DressIsland(main, def);
  const char* herd[] = {"Chicken", "Pig", "Sheep", "Elephant", "Zebra"};
  const Vector3 spots[] = {{-2.2f, 0, 1.7f}, {2.0f, 0, 2.0f}, {0.2f, 0, -0.1f}, {-1.9f, 0, -2.2f}, {2.3f, 0, -1.7f}};
  for (int i = 0; i < 5; ++i) {
    GameObject* m = BuildSpeciesModel(herd[i], Team::Ally, main->transform());
    m->transform()->localPosition(spots[i] + Vector3{0.0f, 0.27f, 0.0f});
    m->transform()->localRotation(math::Euler(0.0f, 170.0f + 25.0f * static_cast<float>(i), 0.0f));
    m->transform()->localScale(Vector3{i == 3 ? 2.0f : 2.5f});
    m->AddComponent<Animator>()->controller = AnimalController();
  }

  // The wake the main island leaves on the water: a soft trail between two foam lines that
  // open out behind the rim.
  auto wakeLine = [&](const char* name, float side, float spread, float startWidth, float alpha) {
    auto* line = GameObject::Create(name, main->transform())->AddComponent<LineRenderer>();
    line->flat = true;
    line->useWorldSpace = false;  // it sails with the island
    for (int i = 0; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12.0f;
      const float x = side * (kMainRadius * 0.7f + spread * t) + 1.5f * t * t;
      line->positions.push_back({x, 0.08f, -kMainRadius * 0.8f - 14.0f * t});
    }
    line->startWidth = startWidth;
    line->endWidth = startWidth * 0.3f;
    line->startColor = Color{1.0f, 1.0f, 1.0f, alpha};
    line->endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
  };
  wakeLine("Wake", 0.0f, 0.0f, 4.5f, 0.22f);
  wakeLine("WakeFoamLeft", -1.0f, 4.0f, 0.9f, 0.75f);
  wakeLine("WakeFoamRight", 1.0f, 4.0f, 0.9f, 0.75f);

  GameObject* canvas = MakeCanvas("MainCanvas");
  RectTransform* badges = MakeRect(canvas->transform(), "PowerGroup");
  badges->Stretch();
  MakeJoystick(canvas->transform());
  Text* levelText = BuildHud(canvas->transform());
  // The joystick drawn in use: shown at the bottom, the handle pushed up and right.
  Joystick* stick = canvas->GetComponentInChildren<Joystick>();
  stick->hideWhenReleased = false;
  stick->background->Place({0.5f, 0.0f}, {0.0f, 330.0f}, {300.0f, 300.0f});
  stick->handle->anchoredPosition = {50.0f, 70.0f};

  auto* dresser = GameObject::Create("LayoutDresser")->AddComponent<LayoutDresser>();
  dresser->camera = cam;
  dresser->badgeLayer = badges->transform();
  dresser->mainIsland = main->transform();
  dresser->levelText = levelText;
}

}  // namespace content::showcase
