#pragma once
// A camera looks along its object's forward (+Z) with its right (+X) to the right of the picture.
// Screen points: x, y in pixels from the bottom-left corner of the target, z = distance in front
// of the camera along its forward. Viewport points are the same with x, y in [0, 1].
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/render/Texture.h"

namespace platform {

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 10.0f;  // half the visible height, in world units
  float fieldOfView = 60.0f;       // vertical, degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.53f, 0.85f, 1.0f, 1.0f};
  float depth = 0.0f;          // cameras draw in ascending depth
  uint32_t cullingMask = 0xffffffffu;  // layers drawn
  RenderTexturePtr targetTexture;      // draws into the texture instead of the screen

  // Width / height of the target; set explicitly with aspect(v), back to automatic with ResetAspect().
  float aspect() const;
  void aspect(float value) { aspect_ = value; }
  void ResetAspect() { aspect_ = 0.0f; }
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4 worldToCameraMatrix() const;
  // Camera space (x right, y up, z forward) to clip space; depth -1 at near, +1 at far.
  Matrix4 projectionMatrix() const;
  Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  // Draws this camera now into `targetTexture` (or does nothing without one) and reads the
  // pixels back into the target's texture. The null backend counts the render only.
  void Render();

  // The enabled camera tagged "MainCamera" (the first one), or nullptr.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  float aspect_ = 0.0f;
};

}  // namespace platform
