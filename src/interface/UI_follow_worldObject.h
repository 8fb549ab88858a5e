#pragma once
// A screen-space element that keeps itself over a world object or a fixed world point (a fixed
// point wins). Power panels, emote bubbles, the gold bubble and the tutorial's text box are such
// elements.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace game {

class UI_follow_worldObject : public platform::Component {
 public:
  platform::Ref<platform::Transform> Obj;  // empty: none
  platform::Ref<platform::Camera> mCamera;  // the main camera
  platform::Ref<platform::RectTransform> rt;
  platform::Vector2 pos{0.0f};
  platform::Vector3 refPos{0.0f};  // zero: none
  // Set in the scene: how far above the followed object's origin to stay, world units, so the
  // element clears the object at every zoom (an animal's head, an island's trees).
  float worldHeight = 0.0f;

  void SetPos(const platform::Vector3& objPos);

  void OnEnable() override;
  void LateUpdate() override;
  void WriteState(platform::Json& out) const override;

 protected:
  void TakeCameraAndRect();
  // The base fields, for elements that write more of their own.
  void WriteFollowState(platform::Json& out) const;

 private:
  void PlaceAt(const platform::Vector3& world);
  bool taken_ = false;  // the first enable took the camera and the rectangle
};

}  // namespace game
