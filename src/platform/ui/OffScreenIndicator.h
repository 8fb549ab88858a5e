#pragma once
// Base of an indicator that stands over a world target while it is on screen and clings to the
// screen border, pointing at it, while it is off screen. Subclasses add their own look; they may
// override UpdateIndicator to place it their own way.
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Camera;

class OffScreenIndicator : public Component {
 public:
  Ref<GameObject> target;
  Ref<Camera> mainCamera;
  Ref<RectTransform> canvasRect;
  Ref<Image> TargetIndicatorImage;      // shown while the target is on screen
  Ref<Image> OffScreenTargetIndicator;  // the arrow shown while it is off screen
  float OutOfSightOffset = 40.0f;       // inset from the border, canvas units

  RectTransform* rectTransform() const;
  bool isOnScreen() const { return onScreen_; }

  void Initialise(GameObject* newTarget, Camera* camera, RectTransform* canvas);
  // Places the indicator for this frame (called every frame, also while hidden).
  virtual void UpdateIndicator();
  void LateUpdate() override { UpdateIndicator(); }

 protected:
  bool onScreen_ = true;
};

}  // namespace platform
