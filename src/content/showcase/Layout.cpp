// The layout showcase: the game scene of a level as the player sees it a few seconds into play:
// the level laid out and populated, the HUD, and the main island with its herd sailed to the
// richest spot of the map, the camera framing it at a player's zoom.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/GameScene.h"
#include "content/look/IslandLooks.h"
#include "camera/FollowCamera.h"
#include "content/showcase/Showcases.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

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

// Frames the level once it is laid out and populated (after the first frame's starts).
class LayoutFramer : public Component {
 public:
  Ref<Camera> camera;
  bool done = false;

  void Update() override {
    if (done) return;
    done = true;
    game::IslandControl* main = game::IslandControl::Instance.get();
    if (!main) return;
    mainIsland = main->transform();
    std::vector<game::IslandPiece*> pieces;
    if (auto* manager = game::IslandManager::Instance.get())
      for (const auto& group : {manager->_enemyIslandGroup, manager->_islandGroup})
        if (group)
          for (Transform* child : group->transform()->children())
            if (auto* piece = child->gameObject()->GetComponent<game::IslandPiece>()) pieces.push_back(piece);
    Frame(pieces);
    // Play keeps the framed zoom.
    if (main->followCamera) main->followCamera->TargetZoom = camera->orthographicSize;
  }

 private:
  Ref<Transform> mainIsland;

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
};

}  // namespace

void BuildLayout(const AppOptions& options) {
  // The same picture on every run unless a seed is given.
  Random::InitState(options.seed.value_or(20261223u));
  Camera* cam = BuildGameSceneWithCamera(options);
  auto* framer = GameObject::Create("LayoutFramer")->AddComponent<LayoutFramer>();
  framer->camera = cam;
}

}  // namespace content::showcase
