#include "islands/IslandPiece.h"

#include "levelflow/LevelController.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TrailRenderer.h"

namespace game {

using platform::Vector3;

namespace {
void ToGround(platform::Transform* t) {
  Vector3 p = t->position();
  p.y = 0.0f;
  t->position(p);
}
}  // namespace

void IslandPiece::UpdateIslandBorder() {
  platform::Transform* self = transform();
  if (self->localScale().z != 1.0f) {
    IslandScale = self->localScale().z;
    self->localScale(Vector3(1.0f));
  }
  if (inner) {
    inner->localScale(Vector3(IslandScale));
    ToGround(inner.get());
  }
  if (outer) {
    outer->localScale({IslandScale + 0.1f, 1.0f, IslandScale + 0.1f});
    ToGround(outer.get());
  }
}

void IslandPiece::Start() {
  UpdateIslandBorder();
  if (_sphereCollider) _sphereCollider->radius(IslandScale * 6.0f * 0.8f);
  if (CompareTag("EnemyIsland")) type = IslandType::Enemy;
  GetCurrentAnimalList();
  if (island_trail) {
    island_trail->transform()->localScale(Vector3(1.0f + IslandScale / 3.0f));
    island_trail->time = IslandScale / 3.0f * 0.75f + 3.0f;
  }
  const int level = LevelController::Instance ? LevelController::Instance->currentLevel : 1;
  goldAmount = static_cast<int>(platform::Random::Range(0.9f, 1.1f) * static_cast<float>(animals.size()) *
                                static_cast<float>(level)) +
               5;
}

void IslandPiece::SetMoveToMainIsland(platform::Transform*, bool) {}
void IslandPiece::MoveTo(const Vector3&, bool) {}
void IslandPiece::ToggleWander(bool) {}
void IslandPiece::Update() {}
void IslandPiece::OnTriggerEnter(platform::Collider*) {}
void IslandPiece::OnTriggerExit(platform::Collider*) {}

void IslandPiece::WriteState(platform::Json& out) const {
  WriteIslandState(out);
  out["inner"] = platform::PathOf(inner.get());
  out["outer"] = platform::PathOf(outer.get());
  out["spawnParent"] = platform::PathOf(spawnParent.get());
  out["isMerged"] = isMerged;
  out["isBossIsland"] = isBossIsland;
  out["bossFX"] = platform::PathOf(bossFX.get());
  out["island_trail"] = platform::PathOf(island_trail.get());
  out["sphereRadius"] = _sphereCollider ? platform::Json(_sphereCollider->radius()) : platform::Json(nullptr);
  out["goldAmount"] = goldAmount;
}

}  // namespace game
