/*
 * Projects a world point through the camera and writes the result to the element's rectangle in
 * every LateUpdate. The point comes from a followed transform or from SetPos. Nothing is placed
 * until both a camera and a rectangle are known, which the first enable or SetPos looks up.
 */
#include "interface/UI_follow_worldObject.h"

#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

void UI_follow_worldObject::SetPos(const platform::Vector3& objPos) {
  // Looked up here too, since SetPos may be called on an element that has not been enabled yet.
  TakeCameraAndRect();
  refPos = objPos;
}

void UI_follow_worldObject::OnEnable() {
  // Later enables skip the lookup, so a camera assigned after the first one is kept.
  if (taken_) return;
  taken_ = true;
  TakeCameraAndRect();
}

// A camera the scene gave stays when there is no main camera (tests, off-screen renders).
void UI_follow_worldObject::TakeCameraAndRect() {
  if (platform::Camera* main = platform::Camera::main()) mCamera = main;
  rt = gameObject()->GetComponent<platform::RectTransform>();
}

void UI_follow_worldObject::PlaceAt(const platform::Vector3& world) {
  const platform::Vector3 screen = mCamera->WorldToScreenPoint(world);
  pos = {screen.x, screen.y};
  rt->position({screen.x, screen.y, 0.0f});
}

void UI_follow_worldObject::LateUpdate() {
  if (!mCamera || !rt) return;
  // An origin at (2, 1, 3) with a worldHeight of 1.5 is projected from (2, 2.5, 3).
  if (platform::Transform* obj = Obj.get()) PlaceAt(obj->position() + platform::Vector3{0.0f, worldHeight, 0.0f});
  // Placed second, so it overwrites the followed position; worldHeight is not added to a fixed
  // point.
  if (refPos != platform::Vector3{0.0f}) PlaceAt(refPos);
}

void UI_follow_worldObject::WriteFollowState(platform::Json& out) const {
  out["Obj"] = platform::PathOf(Obj.get());
  out["mCamera"] = platform::PathOf(mCamera.get());
  out["rt"] = platform::PathOf(rt.get());
  out["pos"] = {pos.x, pos.y};
  out["refPos"] = {refPos.x, refPos.y, refPos.z};
  out["worldHeight"] = worldHeight;
}

void UI_follow_worldObject::WriteState(platform::Json& out) const { WriteFollowState(out); }

}  // namespace game
