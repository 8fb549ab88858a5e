#pragma once
// Math helpers over GLM. Angles are in degrees unless a name says otherwise.
// World convention: Y up, Z forward, X right; heading `a` looks along (sin a, 0, cos a).
#include <limits>

#include "platform/core/Types.h"

namespace platform::math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);           // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);    // clamped to [0, 1]; 0 when a == b
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);             // t wrapped into [0, length)
float PingPong(float t, float length);
float DeltaAngle(float current, float target);   // shortest signed difference in (-180, 180]
bool Approximately(float a, float b);
float Sign(float v);                              // 1 for v >= 0, else -1

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
float Distance(const Vector3& a, const Vector3& b);
// Angle in degrees between two directions, in [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Signed angle about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Normalized(const Vector3& v);  // zero stays zero
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);

// Critically damped smoothing toward `target`. `velocity` is kept by the caller between calls;
// `smoothTime` is roughly the time to reach the target; no speed limit unless `maxSpeed` is set.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = kInfinity);
// Smoothing of an angle in degrees along the shortest way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for
// a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kVectorUp);
// Degrees applied Z, then X, then Y (yaw last).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
Vector3 ToEuler(const Quaternion& q);  // each in [0, 360)
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
// Heading in degrees of a direction on the water plane: atan2(x, z).
float Heading(const Vector3& direction);
Vector3 HeadingDirection(float degrees);

}  // namespace platform::math
