/*
 * Turns its object toward the main camera in LateUpdate, looking the camera up again when the held
 * one is gone or inactive.
 */
#include "camera/FaceCamera.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game {

void FaceCamera::LateUpdate() {
  if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = platform::Camera::main();
  platform::Camera* cam = camera_.get();
  if (!cam) return;
  const platform::Vector3 toCamera = cam->transform()->position() - transform()->position();
  // At the camera's exact position there is no direction to face, so the old rotation stays.
  if (toCamera == platform::Vector3{0.0f}) return;
  transform()->rotation(platform::math::LookRotation(toCamera));
}

}  // namespace game
