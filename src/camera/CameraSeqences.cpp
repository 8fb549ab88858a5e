/*
 * Eases the main camera toward one reference camera at a time. Start jumps to the first pose, then
 * a key press or SwitchToCamera copies another entry into `_curremtSeq`, and Update moves
 * position, rotation and size toward it as the entry's flags allow. The velocity fields carry the
 * easing from frame to frame and are not reset on a change of pose, so the camera keeps its
 * momentum.
 */
#include "camera/CameraSeqences.h"

#include <string>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace game {

namespace {

const std::string kNextPoseKey = "C";

platform::Json SeqState(const CameraSeqences::CameraSeq& seq) {
  return {{"cam", platform::PathOf(seq.cam.get())},
          {"isToPos", seq.isToPos},
          {"isToEuler", seq.isToEuler},
          {"isToSize", seq.isToSize},
          {"isOverrideSmoothTime", seq.isOverrideSmoothTime},
          {"smoothTime", seq.smoothTime}};
}

}  // namespace

void CameraSeqences::SwitchToCamera(int index) {
  // An index out of range leaves the current pose and its easing untouched.
  if (index < 0 || index >= static_cast<int>(cameraSeqs.size())) return;
  seqIndex = index;
  _isLerpingTo = true;
  // The entry's flags and time are copied, so later edits to the list do not reach the pose in
  // use.
  _curremtSeq = cameraSeqs[static_cast<size_t>(index)];
  SmoothTime = _curremtSeq.isOverrideSmoothTime ? _curremtSeq.smoothTime : baseCameraSpeed;
}

void CameraSeqences::Start() {
  if (cameraSeqs.empty()) return;
  _curremtSeq = cameraSeqs.front();
  // Jumps without easing and whatever the entry's flags say, so the view opens exactly on the
  // first pose.
  if (mainCamera && _curremtSeq.cam) {
    platform::Transform* from = _curremtSeq.cam->transform();
    mainCamera->transform()->position(from->position());
    mainCamera->transform()->rotation(from->rotation());
    mainCamera->orthographicSize = _curremtSeq.cam->orthographicSize;
  }
  _isLerpingTo = true;
  // List entries without an override get the base time written in, and the snapshot then shows it
  // for them.
  for (CameraSeq& seq : cameraSeqs)
    if (!seq.isOverrideSmoothTime) seq.smoothTime = baseCameraSpeed;
}

void CameraSeqences::Update() {
  if (cameraSeqs.empty()) return;
  // `seqIndex` is the pose the next press shows. It starts at 1 because Start has already shown
  // entry 0. With three entries, two presses show 1 and 2; the index is then 3 and further presses
  // do nothing.
  if (platform::Input::GetKeyDown(kNextPoseKey) && seqIndex >= 0 &&
      seqIndex < static_cast<int>(cameraSeqs.size())) {
    _isLerpingTo = true;
    _curremtSeq = cameraSeqs[static_cast<size_t>(seqIndex)];
    ++seqIndex;
  }
  // Nothing in this class clears `_isLerpingTo`, so the main camera goes on tracking a reference
  // camera that moves.
  if (!_isLerpingTo || !mainCamera || !_curremtSeq.cam) return;

  const float dt = platform::Time::deltaTime();
  platform::Transform* cam = mainCamera->transform();
  platform::Transform* pose = _curremtSeq.cam->transform();
  if (_curremtSeq.isToPos)
    cam->position(platform::math::SmoothDamp(cam->position(), pose->position(), velocity, SmoothTime, dt));
  if (_curremtSeq.isToEuler) {
    const platform::Quaternion current = cam->rotation();
    const platform::Quaternion target = pose->rotation();
    const float a = platform::math::Angle(current, target);
    // Skips the division below when the rotations already match.
    if (a > 0.0f) {
      // Eases the remaining angle toward 0 as a single number, then turns by the matching share:
      // 40 left, eased to 30, gives a Slerp factor of 1 - 30 / 40 = 0.25.
      const float eased = platform::math::SmoothDampAngle(a, 0.0f, veclocityRotate, SmoothTime, dt);
      cam->rotation(platform::math::Slerp(current, target, 1.0f - eased / a));
    }
  }
  if (_curremtSeq.isToSize)
    mainCamera->orthographicSize = platform::math::SmoothDamp(
        mainCamera->orthographicSize, _curremtSeq.cam->orthographicSize, veclocityZoom, SmoothTime, dt);
}

void CameraSeqences::WriteState(platform::Json& out) const {
  out["seqIndex"] = seqIndex;
  platform::Json seqs = platform::Json::array();
  for (const CameraSeq& seq : cameraSeqs) seqs.push_back(SeqState(seq));
  out["cameraSeqs"] = std::move(seqs);
  out["_curremtSeq"] = SeqState(_curremtSeq);
  out["mainCamera"] = platform::PathOf(mainCamera.get());
  // The velocities are part of the state because the next easing step depends on them as well as
  // on the pose.
  out["velocity"] = {velocity.x, velocity.y, velocity.z};
  out["veclocityZoom"] = veclocityZoom;
  out["veclocityRotate"] = veclocityRotate;
  out["SmoothTime"] = SmoothTime;
  out["baseCameraSpeed"] = baseCameraSpeed;
  out["_isLerpingTo"] = _isLerpingTo;
}

}  // namespace game
