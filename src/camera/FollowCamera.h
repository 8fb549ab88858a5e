#pragma once
// Moves the camera rig so it keeps a centre point in view (normally the main island's centre)
// and eases the camera's orthographic size toward a zoom target. While the battle framing is on
// the rig follows the average position of all fighting animals and eases more slowly.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Camera;
}

namespace game {

class FollowCamera : public platform::Component {
 public:
  platform::Vector3 velocity{0.0f};
  float SmoothTime = 1.0f;
  float _initSmoothTime = 1.0f;
  platform::Ref<platform::Camera> camera;
  float veclocityZoom = 0.0f;
  float TargetZoom = 0.0f;
  bool isBattleZoom = false;
  platform::Ref<platform::Transform> _centerPoint;  // a child of the main island
  std::vector<platform::Ref<platform::Transform>> islandTransforms;
  bool hasIslandTransforms = false;  // islandTransforms is set (an empty list may be set)

  // Takes the first list given (a set list stays) and moves the centre point to the given
  // list's midpoint on the ground plane.
  void ChangeCenterPoint(const std::vector<platform::Ref<platform::Transform>>& transforms);
  void ResetCenterPoint();
  void SetBattleCamZoom(bool isActive);

  void Start() override;
  void LateUpdate() override;
  void WriteState(platform::Json& out) const override;

 private:
  platform::Coroutine DelayBattleZoom();
};

}  // namespace game
