/*
 * Eases the rig toward a follow point and the camera's size toward TargetZoom, both over
 * SmoothTime. The follow point is the centre point, or the animals' average position during battle
 * framing. Outside battle, a stored transform list moves the centre point again each frame until
 * ResetCenterPoint drops it. SetBattleCamZoom switches the framing and the smoothing, working from
 * the value Start saved.
 */
#include "camera/FollowCamera.h"

#include "animals/BaseAnimal.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Vector3;

namespace {

// Adds the world positions of the living animals of `list` to `sum`; returns how many.
int AddPositions(const std::vector<platform::Ref<BaseAnimal>>& list, Vector3& sum) {
  int count = 0;
  for (const auto& animal : list) {
    // Missing animals are neither summed nor counted, so they do not pull the average toward the
    // origin.
    if (!animal) continue;
    sum += animal->transform()->position();
    ++count;
  }
  return count;
}

}  // namespace

// Has to run before anything else changes SmoothTime, since the battle switch scales and restores
// the value saved here.
void FollowCamera::Start() { _initSmoothTime = SmoothTime; }

void FollowCamera::LateUpdate() {
  // A pause holds both zoom and movement; the velocities stay as they are and the easing resumes
  // from them.
  if (IslandManager::Instance && IslandManager::Instance->isGamePause) return;
  const float dt = platform::Time::deltaTime();

  if (camera)
    camera->orthographicSize =
        platform::math::SmoothDamp(camera->orthographicSize, TargetZoom, veclocityZoom, SmoothTime, dt);

  // Without a centre point the rig's own position is the target, so it has nowhere new to go.
  Vector3 follow = _centerPoint ? _centerPoint->position() : transform()->position();
  if (isBattleZoom) {
    // The fighting animals of both sides; the framing is switched off before either side is
    // empty, so an empty count only happens with stale references and keeps the centre point.
    Vector3 sum{0.0f};
    // Both sides share one count, so the larger side weighs more: three animals at x 0 and one at
    // x 8 give x 2.
    int count = 0;
    if (IslandControl* main = IslandControl::Instance.get()) {
      count += AddPositions(main->animals, sum);
      if (main->targetIsland) count += AddPositions(main->targetIsland->animals, sum);
    }
    if (count > 0) follow = sum / static_cast<float>(count);
  } else if (hasIslandTransforms) {
    // Moves the centre point; the rig follows it from the next frame on.
    ChangeCenterPoint(islandTransforms);
  }

  transform()->position(platform::math::SmoothDamp(transform()->position(), follow, velocity, SmoothTime, dt));
}

void FollowCamera::ChangeCenterPoint(const std::vector<platform::Ref<platform::Transform>>& transforms) {
  // LateUpdate passes the stored list itself back in; the flag is set by then, so the list is not
  // assigned to itself.
  if (!hasIslandTransforms) {
    islandTransforms = transforms;
    hasIslandTransforms = true;
  }
  if (!_centerPoint) return;
  float x = 0.0f, z = 0.0f;
  int count = 0;
  for (const auto& t : transforms) {
    if (!t) continue;
    const Vector3 p = t->position();
    x += p.x;
    z += p.z;
    ++count;
  }
  // With no living transform the centre point stays put, and the division below never sees a zero.
  if (count == 0) return;
  // Heights are ignored: transforms at (0, 5, 0) and (10, 3, 4) give (5, 0, 2).
  _centerPoint->position({x / static_cast<float>(count), 0.0f, z / static_cast<float>(count)});
}

void FollowCamera::ResetCenterPoint() {
  // Local zero puts the point back on its parent's origin, so it rides along with the parent
  // again.
  if (_centerPoint) _centerPoint->localPosition(Vector3{0.0f});
  islandTransforms.clear();
  hasIslandTransforms = false;
}

void FollowCamera::SetBattleCamZoom(bool isActive) {
  isBattleZoom = isActive;
  // The follow point changes at once, while the slower smoothing sets in half a second later.
  if (isActive) StartCoroutine(DelayBattleZoom());
  else SmoothTime = _initSmoothTime;
}

platform::Coroutine FollowCamera::DelayBattleZoom() {
  co_await platform::WaitForSeconds{0.5f};
  // Scales the saved value and not the current one, so repeated calls do not compound: 0.3 gives
  // 1.5 each time.
  SmoothTime = _initSmoothTime * 5.0f;
}

void FollowCamera::WriteState(platform::Json& out) const {
  out["SmoothTime"] = SmoothTime;
  out["_initSmoothTime"] = _initSmoothTime;
  out["veclocityZoom"] = veclocityZoom;
  out["TargetZoom"] = TargetZoom;
  out["camera"] = platform::PathOf(camera.get());
  out["cameraSize"] = camera ? platform::Json(camera->orthographicSize) : platform::Json();
  out["isBattleZoom"] = isBattleZoom;
  out["_centerPoint"] = platform::PathOf(_centerPoint.get());
  if (hasIslandTransforms) {
    platform::Json list = platform::Json::array();
    for (const auto& t : islandTransforms) list.push_back(platform::PathOf(t.get()));
    out["islandTransforms"] = std::move(list);
  } else {
    // Null means that no list is set, which differs from a set but empty list.
    out["islandTransforms"] = nullptr;
  }
  out["velocity"] = {velocity.x, velocity.y, velocity.z};
}

}  // namespace game
