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
#include "content/look/Species.h"
#include "content/look/UIKit.h"
#include "content/look/World.h"
#include "content/showcase/Showcases.h"
#include "islands/IslandPiece.h"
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

const char* const kCrew[] = {"Wolf", "Buffalo", "Rhino", "Tiger", "Gorilla", "Fox", "Snake", "Owl"};

// Dresses the islands once the map generator has placed them (in its first frame).
class LayoutDresser : public Component {
 public:
  Ref<Camera> camera;
  Ref<Transform> badgeLayer;
  bool done = false;

  void Update() override {
    if (done) return;
    done = true;
    int crew = 0;
    Scene* scene = SceneManager::GetActiveScene();
    std::vector<game::IslandPiece*> pieces;
    for (GameObject* root : scene->GetRootGameObjects())
      for (auto* piece : root->GetComponentsInChildren<game::IslandPiece>()) pieces.push_back(piece);
    Frame(pieces);
    for (auto* piece : pieces) Dress(*piece, crew);
  }

 private:
  // Frames the main island and the islands nearest to it, as many as fit a friendly zoom.
  void Frame(std::vector<game::IslandPiece*> pieces) {
    if (!camera) return;
    std::sort(pieces.begin(), pieces.end(), [](auto* a, auto* b) {
      return glm::length(a->transform()->position()) < glm::length(b->transform()->position());
    });
    Vector3 lo{-8.0f, 0.0f, -8.0f}, hi{8.0f, 0.0f, 8.0f};
    int taken = 0;
    for (auto* piece : pieces) {
      Vector3 p = piece->transform()->position();
      if (taken >= 6 || glm::length(p) > 48.0f) break;
      float r = piece->IslandScale * kIslandLookRadius + 3.0f;
      lo = glm::min(lo, p - Vector3{r});
      hi = glm::max(hi, p + Vector3{r});
      ++taken;
    }
    // The islands fill the middle 60 % of the picture: the top bar and the joystick keep the rest.
    const float sinPitch = std::sin(55.0f * math::kDeg2Rad);
    const float halfW = (hi.x - lo.x) * 0.5f, depth = hi.z - lo.z;
    camera->orthographicSize = std::max(halfW / camera->aspect(), depth * sinPitch / 1.2f);
    const float visibleDepth = 2.0f * camera->orthographicSize / sinPitch;
    Vector3 centre = (lo + hi) * 0.5f;
    centre.z -= visibleDepth * 0.05f;
    camera->transform()->parent()->localPosition({centre.x, 0.0f, centre.z});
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

void BuildHud(Transform* canvas) {
  namespace p = palette;
  // Top bar: level, enemy counter, gold.
  Image* bar = MakePanel(canvas, "TopPanel", Color{1.0f, 1.0f, 1.0f, 0.92f});
  bar->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {1010.0f, 150.0f});
  Text* level = MakeText(bar->transform(), "LevelText", "Level 3", 58.0f, p::kButtonOrange);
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
}

}  // namespace

void BuildLayout(const AppOptions& options) {
  // The same picture on every run unless a seed is given.
  Random::InitState(options.seed.value_or(20261223u));
  // The game scene's camera is zoomed out to show the generator's orbits around the main island.
  Camera* cam = BuildGameSceneWithCamera(options);

  // The main island in the middle, with its herd.
  GameObject* main = GameObject::Create("MainIsland");
  main->tag = "MainIsland";
  IslandLookDef def;
  def.radius = 6.0f;
  def.kind = IslandLook::Main;
  def.fencePosts = 22;
  def.trees = 2;
  def.bushes = 3;
  def.rocks = 1;
  def.flowers = 5;
  def.seed = 7;
  DressIsland(main, def);
  const char* herd[] = {"Chicken", "Pig", "Sheep", "Elephant", "Zebra"};
  const Vector3 spots[] = {{-2.4f, 0, 1.8f}, {2.2f, 0, 2.3f}, {0.3f, 0, -0.2f}, {-1.9f, 0, -2.7f}, {2.6f, 0, -1.9f}};
  for (int i = 0; i < 5; ++i) {
    GameObject* m = BuildSpeciesModel(herd[i], Team::Ally, main->transform());
    m->transform()->localPosition(spots[i] + Vector3{0.0f, 0.27f, 0.0f});
    m->transform()->localRotation(math::Euler(0.0f, 170.0f + 25.0f * static_cast<float>(i), 0.0f));
    m->transform()->localScale(Vector3{i == 3 ? 1.9f : 2.3f});
    m->AddComponent<Animator>()->controller = AnimalController();
  }

  // The wake the main island leaves on the water.
  auto* wake = GameObject::Create("Wake", main->transform())->AddComponent<LineRenderer>();
  wake->flat = true;
  for (int i = 0; i <= 12; ++i) {
    float t = static_cast<float>(i) / 12.0f;
    wake->positions.push_back({2.5f * t * t, 0.08f, -5.5f - 20.0f * t});
  }
  wake->startWidth = 7.0f;
  wake->endWidth = 1.0f;
  wake->startColor = Color{1.0f, 1.0f, 1.0f, 0.55f};
  wake->endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};

  GameObject* canvas = MakeCanvas("MainCanvas");
  RectTransform* badges = MakeRect(canvas->transform(), "PowerGroup");
  badges->Stretch();
  MakeJoystick(canvas->transform());
  BuildHud(canvas->transform());
  // The joystick drawn in use: shown at the bottom, the handle pushed up and right.
  Joystick* stick = canvas->GetComponentInChildren<Joystick>();
  stick->hideWhenReleased = false;
  stick->background->Place({0.5f, 0.0f}, {0.0f, 330.0f}, {300.0f, 300.0f});
  stick->handle->anchoredPosition = {50.0f, 70.0f};

  auto* dresser = GameObject::Create("LayoutDresser")->AddComponent<LayoutDresser>();
  dresser->camera = cam;
  dresser->badgeLayer = badges->transform();
}

}  // namespace content::showcase
