#pragma once
// A presentation tool: steps the main camera through posed reference cameras, one pose per
// press of the C key, easing position, rotation and zoom toward each.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Camera;
}

namespace game {

class CameraSeqences : public platform::Component {
 public:
  struct CameraSeq {
    platform::Ref<platform::Camera> cam;
    bool isToPos = true;
    bool isToEuler = true;
    bool isToSize = true;
    bool isOverrideSmoothTime = false;
    float smoothTime = 1.0f;
  };

  int seqIndex = 1;
  std::vector<CameraSeq> cameraSeqs;
  CameraSeq _curremtSeq;
  platform::Ref<platform::Camera> mainCamera;
  platform::Vector3 velocity{0.0f};
  float veclocityZoom = 0.0f;
  float veclocityRotate = 0.0f;
  float SmoothTime = 0.5f;
  float baseCameraSpeed = 0.5f;
  bool _isLerpingTo = false;

  void SwitchToCamera(int index);

  void Start() override;
  void Update() override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
