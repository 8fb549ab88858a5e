#include "content/islands/Wander.h"

#include <cmath>
#include <string>

#include "content/islands/IslandTemplates.h"
#include "islands/IslandPiece.h"
#include "islands/IslandWander.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace content {

namespace {
// Units per frame: 1.8 units a second at 60 fps, slow enough that an island crosses an orbit
// gap in tens of seconds and a turn away from a neighbour clears it before the next contact.
constexpr float kDriftPerFrame = 0.03f;

constexpr int kEdgeSegments = 32;
constexpr float kEdgeThickness = 10.0f;
constexpr float kEdgeHeight = 10.0f;
}  // namespace

void AddIslandWander(platform::GameObject* root, game::IslandPiece* piece) {
  auto* wander = root->AddComponent<game::IslandWander>();
  wander->controller = root->transform();
  wander->speed = kDriftPerFrame;
  if (piece) piece->islandWander = wander;
}

platform::GameObject* BuildIslandEdge(float radius) {
  using platform::GameObject;
  GameObject* edge = GameObject::Create("IslandEdge");
  edge->layer = kIslandPieceLayer;
  // Contacts need a body on one side; the islands' spheres carry none of their own.
  edge->AddComponent<platform::Rigidbody>(platform::RigidbodyDef{.useGravity = false, .isKinematic = true});
  const float step = 2.0f * platform::math::kPi / static_cast<float>(kEdgeSegments);
  // Segments overlap a little so no island slips between two of them.
  const float length = 2.0f * (radius + kEdgeThickness) * std::tan(step * 0.5f) * 1.1f;
  for (int i = 0; i < kEdgeSegments; ++i) {
    const float angle = step * static_cast<float>(i);
    GameObject* segment = GameObject::Create("IslandArea_" + std::to_string(i), edge->transform());
    segment->tag = "IslandArea";
    segment->layer = kIslandPieceLayer;
    const float r = radius + kEdgeThickness * 0.5f;
    segment->transform()->position({r * std::sin(angle), 0.0f, r * std::cos(angle)});
    segment->transform()->rotation(platform::math::Euler(0.0f, angle * platform::math::kRad2Deg, 0.0f));
    segment->AddComponent<platform::BoxCollider>(platform::BoxColliderDef{
        .size = {length, kEdgeHeight, kEdgeThickness}, .isTrigger = true});
  }
  return edge;
}

}  // namespace content
