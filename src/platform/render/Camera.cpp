/*
 * Builds the view and projection matrices and converts points between world, viewport and screen
 * space. World to screen goes through the matrices, while the way back is computed from the
 * camera's axes and lens settings, so projectionMatrix and ViewportToWorldPoint must change
 * together. In both directions z is the distance along forward, not a depth buffer value. Enabled
 * cameras are registered with the render system, whose list main and allCameras read.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {
struct Basis {
  Vector3 eye, right, up, forward;
};
Basis BasisOf(const Transform& t) {
  Quaternion q = t.rotation();
  return {t.position(), q * kVectorRight, q * kVectorUp, q * kVectorForward};
}
}  // namespace

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  // The minimum of 1 avoids a division by zero when the target has no height.
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1));
}

Matrix4 Camera::worldToCameraMatrix() const {
  Basis b = BasisOf(*transform());
  Matrix4 m{1.0f};
  for (int col = 0; col < 3; ++col) {
    // Matrices are indexed [column][row], so the camera's axes become the rows. That transposes
    // the rotation, which inverts it, and the last column then moves the eye to the origin.
    m[col][0] = b.right[col];
    m[col][1] = b.up[col];
    m[col][2] = b.forward[col];
  }
  m[3][0] = -glm::dot(b.right, b.eye);
  m[3][1] = -glm::dot(b.up, b.eye);
  m[3][2] = -glm::dot(b.forward, b.eye);
  return m;
}

Matrix4 Camera::projectionMatrix() const {
  const float n = nearClipPlane, f = farClipPlane, a = aspect();
  Matrix4 p{0.0f};
  if (orthographic) {
    p[0][0] = 1.0f / (orthographicSize * a);
    p[1][1] = 1.0f / orthographicSize;
    p[2][2] = 2.0f / (f - n);
    p[3][2] = -(f + n) / (f - n);
    p[3][3] = 1.0f;
  } else {
    const float t = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    p[0][0] = 1.0f / (t * a);
    p[1][1] = 1.0f / t;
    p[2][2] = (f + n) / (f - n);
    p[3][2] = -2.0f * f * n / (f - n);
    // Copies view z into clip w, so the divide shrinks distant points. At z = n the depth is (n -
    // f) / (f - n) = -1, and at z = f it is +1.
    p[2][3] = 1.0f;
  }
  return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 v = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix() * v;
  float w = std::abs(clip.w) < 1e-9f ? 1e-9f : clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  Basis b = BasisOf(*transform());
  const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, z = viewport.z;
  float vx, vy;
  if (orthographic) {
    vx = nx * orthographicSize * aspect();
    vy = ny * orthographicSize;
  } else {
    const float t = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    // Half the visible height grows with distance: at 60 degrees t is about 0.577, so at z = 10
    // the top edge is 5.77 units up.
    vx = nx * t * aspect() * z;
    vy = ny * t * z;
  }
  return b.eye + b.right * vx + b.up * vy + b.forward * z;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                               screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return {nearPoint, transform()->forward()};
  // A second point one unit deeper on the same pixel gives the perspective ray's direction.
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

void Camera::Render() {
  if (auto* rs = RenderSystem::Get()) rs->RenderToTexture(*this);
}

Camera* Camera::main() {
  auto* rs = RenderSystem::Find();
  if (!rs) return nullptr;
  for (Camera* c : rs->cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* rs = RenderSystem::Find();
  return rs ? rs->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { RenderSystem::Get()->Add(this); }
void Camera::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

void Camera::WriteState(Json& out) const {
  out["orthographic"] = orthographic;
  out["orthographicSize"] = orthographicSize;
}

}  // namespace platform
