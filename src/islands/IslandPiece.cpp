/*
 * Runs an island piece from its setup to its removal. Start sizes the visuals first, because the
 * trigger radius, the wake and the decorations come after IslandScale is settled.
 * SetMoveToMainIsland arms a glide, and Update then calls MoveTo each frame until the target is
 * gone, the piece docks or it is destroyed. Trigger contacts set the flags that steer this:
 * merging, removal on arrival, and shrinking under an enemy island. Enemy islands take a separate
 * path through the contacts and only dock.
 */
#include "islands/IslandPiece.h"

#include <string>

#include "animals/BaseAnimal.h"
#include "islands/IslandControl.h"
#include "islands/IslandFence.h"
#include "islands/IslandSave.h"
#include "islands/IslandWander.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace game {

using platform::Vector3;

namespace {
// A glide takes 2.5 s of curve time.
constexpr float kSnapDuration = 2.5f;
// Closer than this the piece counts as arrived.
constexpr float kArriveTolerance = 1e-5f;

// Drops the node to world height 0, whatever height its parent has.
void ToGround(platform::Transform* t) {
  Vector3 p = t->position();
  p.y = 0.0f;
  t->position(p);
}

// A null collider counts as not tagged, so callers need no check of their own.
bool Tagged(const platform::Collider* c, const char* tag) { return c && c->gameObject()->CompareTag(tag); }
}  // namespace

// Only the z scale is read. A node scaled to 3 gives IslandScale 3 and is reset to 1, then inner
// becomes 3 and outer 3.1 across, leaving a thin rim. Without the reset the children would be
// scaled twice. A repeated call finds the node at 1 and keeps IslandScale.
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
  // The radius is 4.8 times the scale, so a piece of scale 2 gets 9.6. It has to follow
  // UpdateIslandBorder, which may change IslandScale.
  if (_sphereCollider) _sphereCollider->radius(IslandScale * 6.0f * 0.8f);
  if (CompareTag("EnemyIsland")) type = IslandType::Enemy;
  GetCurrentAnimalList();

  _islandGround = gameObject()->GetComponentInChildren<IslandGround>(true);
  if (isBossIsland) {
    IslandManager* flow = IslandManager::Instance.get();
    if (_islandGround && _islandGround->_plane && flow && flow->bossIslandMateral) {
      // The ground keeps a material of its own, so its later fades touch no other island.
      _islandGround->_plane->material(std::make_shared<platform::Material>(*flow->bossIslandMateral));
      // Taken again after the swap; otherwise fades would go on writing to the material the ground
      // had before. _currentColor is set too, so a later fade starts from the boss colour.
      _islandGround->newMat = _islandGround->_plane->sharedMaterial;
      _islandGround->_currentColor = flow->bossIslandMateral->color;
    }
    if (bossFX) bossFX->SetActive(true);
  }

  GenEnvironment();

  if (island_trail) {
    // At scale 3 the wake is scaled to 2 and lasts 3.75 s.
    island_trail->transform()->localScale(Vector3(1.0f + IslandScale / 3.0f));
    island_trail->time = IslandScale / 3.0f * 0.75f + 3.0f;
  }
  const int level = LevelController::Instance ? LevelController::Instance->currentLevel : 1;
  // The cast drops the fraction before 5 is added. Four animals on level 3 give 12 times 0.9 to
  // 1.1, so 15 to 18 gold; a piece with no animals is worth 5.
  goldAmount = static_cast<int>(platform::Random::Range(0.9f, 1.1f) * static_cast<float>(animals.size()) *
                                static_cast<float>(level)) +
               5;
}

// Restarts the glide from the beginning of the curve. A boss island keeps its ground colour, and a
// piece whose ground was not found moves without a fade.
void IslandPiece::SetMoveToMainIsland(platform::Transform* mainIslandTransform, bool isChangeGroundColor) {
  _step = 0.0f;
  _lockTarget = mainIslandTransform;
  _isMoveToMain = true;
  if (_islandGround && isChangeGroundColor && !isBossIsland) _islandGround->ChangeToFightingColor();
}

void IslandPiece::MoveTo(const Vector3& targetPos, bool) {
  _step += platform::Time::deltaTime() / kSnapDuration;
  const IslandManager* flow = IslandManager::Instance.get();
  // An empty curve falls back to the plain step. The fraction applies to the distance still left,
  // so it compounds: with steps of 0.2 and 0.4, a distance of 10 shrinks to 8 and then 4.8.
  const float f = flow && flow->snappingCurve.length() > 0 ? flow->snappingCurve.Evaluate(_step) : _step;
  platform::Transform* self = transform();
  const Vector3 goal{targetPos.x, 0.0f, targetPos.z};
  const Vector3 from = self->position();
  // From where the piece is now, so it keeps closing in on a target that moves.
  const Vector3 p = from + (goal - from) * f;
  self->position(p);
  // Removal needs both the flag from OnTriggerEnter and arrival. A piece that arrives without the
  // flag stays and keeps following its target.
  if (_isDestroyOnMerge && platform::math::Distance(p, goal) <= kArriveTolerance) platform::Destroy(gameObject());
}

void IslandPiece::Update() {
  if (!_isMoveToMain) return;
  // The target can disappear during the glide; the piece then stops where it is.
  if (!_lockTarget) {
    _isMoveToMain = false;
    return;
  }
  MoveTo(_lockTarget->position(), true);
}

void IslandPiece::ToggleWander(bool isEnable) {
  if (islandWander) islandWander->enabled(isEnable);
  if (islandCollider) islandCollider->enabled(isEnable);
  if (_islandFence) _islandFence->enabled(!isEnable);
}

namespace {
// The first child's animator plays the shrink and expand states.
platform::Animator* ShrinkAnimator(platform::Transform* piece) {
  // GetChild(0) needs a child to exist. Callers also handle a child without an animator, and the
  // shrink flag changes either way.
  if (piece->childCount() == 0) return nullptr;
  return piece->GetChild(0)->gameObject()->GetComponent<platform::Animator>();
}

// A rescue animal under a covered piece cannot be reached: its own collision, and the spot's
// volume the rescue sphere looks for when the record sits on the spot rather than the piece.
void SetRescueReachable(IslandPiece* piece, bool reachable) {
  auto* record = piece->gameObject()->GetComponentInChildren<IslandSave>(true);
  if (!record) return;
  if (BaseAnimal* animal = record->CreatureTransform.get()) animal->ToggleCollider(reachable);
  // A piece that is its own record keeps its colliders as they are; only its animal's collision is
  // switched.
  if (record != piece)
    for (platform::Collider* c : record->gameObject()->GetComponents<platform::Collider>()) c->enabled(reachable);
}
}  // namespace

void IslandPiece::OnTriggerEnter(platform::Collider* other) {
  if (!other) return;
  // Returns before the merge and shrink checks, so an enemy island is not absorbed or shrunk from
  // here.
  if (CompareTag("EnemyIsland")) {
    // Docks at the main island's edge and rides along with it.
    if (Tagged(other, "MainIslandCollider")) {
      // Ends the glide at the edge; otherwise MoveTo would go on pulling the island to the centre.
      _isMoveToMain = false;
      platform::Transform* main = _lockTarget ? _lockTarget.get()
                                  : IslandControl::Instance ? IslandControl::Instance->transform()
                                                            : nullptr;
      if (main && transform()->parent() != main) transform()->SetParent(main);
    }
    return;
  }
  if (CompareTag("Untagged")) return;
  // The flag limits the pickup to the first contact, even if the piece touches the main island's
  // collider again.
  if (Tagged(other, "MainIslandCollider") && !isMergeToMain) {
    platform::Log::Note("Get Island this tag : " + gameObject()->tag + gameObject()->name);
    if (IslandControl::Instance) IslandControl::Instance->GetIsland(this);
    isMergeToMain = true;
  }
  if (Tagged(other, "MainIslandPieceHit")) _isDestroyOnMerge = true;
  if (Tagged(other, "EnemyIslandHideHitter") && !isIslandShrink) {
    if (platform::Animator* a = ShrinkAnimator(transform())) a->Play("IslandShrink");
    isIslandShrink = true;
    SetRescueReachable(this, false);
  }
}

void IslandPiece::OnTriggerExit(platform::Collider* other) {
  // Expands only after a recorded shrink, so an exit without its matching enter changes nothing.
  if (CompareTag("EnemyIsland") || !Tagged(other, "EnemyIslandHideHitter") || !isIslandShrink) return;
  isIslandShrink = false;
  if (platform::Animator* a = ShrinkAnimator(transform())) a->Play("IslandExpand");
  SetRescueReachable(this, true);
}

void IslandPiece::WriteState(platform::Json& out) const {
  using platform::PathOf;
  WriteIslandState(out);
  out["inner"] = PathOf(inner.get());
  out["outer"] = PathOf(outer.get());
  out["spawnParent"] = PathOf(spawnParent.get());
  out["isMerged"] = isMerged;
  out["_islandGround"] = PathOf(_islandGround.get());
  out["isBossIsland"] = isBossIsland;
  out["bossFX"] = PathOf(bossFX.get());
  out["islandWander"] = PathOf(islandWander.get());
  out["island_trail"] = PathOf(island_trail.get());
  out["islandCollider"] = PathOf(islandCollider.get());
  out["goldAmount"] = goldAmount;
  out["_step"] = _step;
  out["_isMoveToMain"] = _isMoveToMain;
  out["_lockTarget"] = PathOf(_lockTarget.get());
  out["isMergeToMain"] = isMergeToMain;
  out["_isDestroyOnMerge"] = _isDestroyOnMerge;
  out["isIslandShrink"] = isIslandShrink;
  out["envGroup"] = PathOf(envGroup.get());
  // Written as null without a sphere, which keeps it distinct from a radius of 0.
  out["sphereRadius"] = _sphereCollider ? platform::Json(_sphereCollider->radius()) : platform::Json(nullptr);
}

}  // namespace game
