/*
 * Scalar, vector and rotation helpers that keep no state of their own; the smoothing functions
 * update a velocity that the caller passes back on the next call. Repeat wraps values, DeltaAngle
 * uses it to find the shortest turn, and LerpAngle and SmoothDampAngle build on that. Euler and
 * ToEuler share one rotation order and must change together. Checks ahead of divisions give
 * zero-length vectors and empty ranges a defined answer, such as zero or identity.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace platform::math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a falling range: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // floor, unlike truncation, wraps negatives upward: -30 with length 360 gives -30 + 360 = 330.
  // The clamp catches rounding just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a wrap of twice the length: t = 5 with length 3 stays 5 within 6, then gives 3 - |5 - 3| =
// 1.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way back.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

bool Approximately(float a, float b) {
  // The tolerance is 1e-6 for values up to 1 in size and grows with the larger value beyond that.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0.0f ? v / len * maxLength : v;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos would return NaN, so it is clamped.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  // Positive when the cross product points along the axis: from Z to X about Y is +90, from X to Z
  // is -90.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

Vector3 Normalized(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0.0f);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length lets the normal have any length above the cutoff.
  return v - normal * (glm::dot(v, normal) / sq);
}

// The standard critically damped spring, solved with the usual rational approximation of exp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Stands in for exp(-x): at x = 1 it is 1 / 2.715, about 0.368.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring sees limits its speed. The target is then moved to match, so
  // the real one is kept for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Never pass the target.
  if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
    result = originalTarget;
    velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
  }
  return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  const Vector3 originalTarget = target;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  Vector3 t = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  Vector3 result = t + (change + temp) * e;
  // A positive dot product means the result lies beyond the target along the direction of travel.
  // It then stops there with zero velocity, so no swing back follows.
  if (glm::dot(originalTarget - current, result - originalTarget) > 0.0f) {
    result = originalTarget;
    velocity = Vector3(0.0f);
  }
  return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
  // Moves the target to the equivalent angle nearest current, so 350 to 10 is smoothed as 350 to
  // 370.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (n == Vector3(0.0f)) return kQuaternionIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (f == Vector3(0.0f)) return kQuaternionIdentity;
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Up parallel to forward: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.99f ? kVectorUp : kVectorForward, f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Euler(float x, float y, float z) {
  // The rightmost factor acts first on a vector. ToEuler reads its matrix entries on the basis of
  // this order.
  return AngleAxis(y, kVectorUp) * AngleAxis(x, kVectorRight) * AngleAxis(z, kVectorForward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 ToEuler(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; column-major m[col][row].
  float sx = Clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = ±90 the y and z turns share an axis and cannot be told apart, so the whole turn goes
  // into y and z becomes 0.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vector3 e(x * kRad2Deg, y * kRad2Deg, z * kRad2Deg);
  return {Repeat(e.x, 360.0f), Repeat(e.y, 360.0f), Repeat(e.z, 360.0f)};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped and the angle stays
  // within 0 to 180.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents passing the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float dot = Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot) * t;
  // The part of b's direction at right angles to a's spans the turning plane with it. Parallel or
  // opposite vectors leave almost nothing here and fall back to a straight Lerp.
  Vector3 rel = nb - na * dot;
  if (glm::dot(rel, rel) < 1e-12f) return Lerp(a, b, t);
  rel = glm::normalize(rel);
  // Direction and length blend separately: halfway between (2, 0, 0) and (0, 4, 0) is 45 degrees
  // round with length 3.
  return (na * std::cos(theta) + rel * std::sin(theta)) * LerpUnclamped(la, lb, t);
}

// Height is ignored, and the result runs from -180 to 180: +X gives 90, -X gives -90.
float Heading(const Vector3& d) { return std::atan2(d.x, d.z) * kRad2Deg; }
Vector3 HeadingDirection(float degrees) {
  return {std::sin(degrees * kDeg2Rad), 0.0f, std::cos(degrees * kDeg2Rad)};
}

}  // namespace platform::math
