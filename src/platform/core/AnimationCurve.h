#pragma once
// A curve of keyframes with tangents, evaluated as a cubic Hermite spline between neighbouring
// keys. Outside the key range the curve holds its first or last value.
#include <initializer_list>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit of time) arriving at and leaving the key. An infinite tangent on
  // either side of a segment makes that segment a step: it holds the left key's value.
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> initial);

  // Keys in increasing time order. Keep that order when assigning directly (or use AddKey).
  std::vector<Keyframe> keys;

  // Value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;
  // Inserts the key in time order and returns its index; returns -1 (and adds nothing) when a
  // key already sits at that time.
  int AddKey(const Keyframe& key);
  // A key with flat tangents.
  int AddKey(float time, float value);
  // Number of keys.
  int length() const { return static_cast<int>(keys.size()); }

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // S-shaped ease from (t0, v0) to (t1, v1): flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Holds `value` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);
};

}  // namespace platform
