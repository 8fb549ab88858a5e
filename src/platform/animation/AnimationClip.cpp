/*
 * Builds small ready-made animation clips in code. Each builder makes a clip with a name, length
 * and loop flag, then adds tracks that drive one property of the object at a path. A track is
 * either a function of time or three curves, and Evaluate picks between them. The looping clips
 * end on the value they start with, so they repeat without a jump.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kTau = 6.2831853f;
AnimationClipPtr MakeClip(const std::string& name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  return c;
}
}  // namespace

Vector3 AnimationTrack::Evaluate(float time) const {
  // A function wins over the curves: once fn is set, x, y and z are ignored.
  if (fn) return fn(time);
  return {x.Evaluate(time), y.Evaluate(time), z.Evaluate(time)};
}

// The returned reference points into the tracks vector, so it has to be filled in before the next
// Add, which may move the elements.
AnimationTrack& AnimationClip::Add(TrackProperty property, const std::string& path) {
  AnimationTrack t;
  t.property = property;
  t.path = path;
  tracks.push_back(std::move(t));
  return tracks.back();
}

namespace clips {

AnimationClipPtr Idle(const std::string& path) {
  auto c = MakeClip("Idle", 1.0f, true);
  c->Add(TrackProperty::Position, path).fn = [](float) { return Vector3{0.0f}; };
  return c;
}

// The cosine form starts and ends at rest: a height of 0.4 gives 0 at the start, 0.2 at a quarter
// and 0.4 at half the period. The period must not be zero, since it divides.
AnimationClipPtr Bob(float height, float period, const std::string& path) {
  auto c = MakeClip("Bob", period, true);
  c->Add(TrackProperty::Position, path).fn = [=](float t) {
    return Vector3{0.0f, height * 0.5f * (1.0f - std::cos(kTau * t / period)), 0.0f};
  };
  return c;
}

AnimationClipPtr Hop(float height, float period, const std::string& path) {
  auto c = MakeClip("Hop", period, true);
  c->Add(TrackProperty::Position, path).fn = [=](float t) {
    // Half a sine turn per period gives one arc that touches the ground at both ends.
    float s = std::abs(std::sin(3.14159265f * t / period));
    return Vector3{0.0f, height * s, 0.0f};
  };
  c->Add(TrackProperty::Scale, path).fn = [=](float t) {
    // Squashed at each landing, stretched in the air.
    float s = std::abs(std::sin(3.14159265f * t / period));
    // On the ground k is -0.042, giving a height of 0.958 and a width of 1.021; at the top k is
    // 0.078, giving 1.078 and 0.961. Width changes by half as much, the opposite way.
    float k = 0.12f * (s - 0.35f);
    return Vector3{1.0f - k * 0.5f, 1.0f + k, 1.0f - k * 0.5f};
  };
  return c;
}

AnimationClipPtr Waddle(float degrees, float period, const std::string& path) {
  auto c = MakeClip("Waddle", period, true);
  c->Add(TrackProperty::Rotation, path).fn = [=](float t) {
    return Vector3{0.0f, 0.0f, degrees * std::sin(kTau * t / period)};
  };
  // The lift peaks twice per period, at both extremes of the tilt, and is zero when upright.
  c->Add(TrackProperty::Position, path).fn = [=](float t) {
    return Vector3{0.0f, 0.04f * std::abs(std::sin(kTau * t / period)), 0.0f};
  };
  return c;
}

// With amount 0.4, at 30% of the duration the height is 0.6 and the width 1.2; both then return to
// 1.
AnimationClipPtr Squash(float amount, float duration, const std::string& path) {
  auto c = MakeClip("Squash", duration, false);
  auto& tr = c->Add(TrackProperty::Scale, path);
  tr.x = {{0.0f, 1.0f}, {duration * 0.3f, 1.0f + amount * 0.5f}, {duration, 1.0f}};
  tr.y = {{0.0f, 1.0f}, {duration * 0.3f, 1.0f - amount}, {duration, 1.0f}};
  tr.z = tr.x;
  return c;
}

AnimationClipPtr Spin(float turns, float duration, const std::string& path) {
  auto c = MakeClip("Spin", duration, false);
  c->Add(TrackProperty::Rotation, path).fn = [=](float t) {
    // The clamp holds the final angle for times past the end. The easing is slow at both ends: one
    // turn reaches 56.25 degrees at a quarter of the time and 180 at half.
    float k = std::min(t / duration, 1.0f);
    float eased = k * k * (3.0f - 2.0f * k);
    return Vector3{0.0f, 360.0f * turns * eased, 0.0f};
  };
  return c;
}

AnimationClipPtr Pop(float duration, const std::string& path) {
  auto c = MakeClip("Pop", duration, false);
  auto& tr = c->Add(TrackProperty::Scale, path);
  // Grows from nothing to 1.15 at 60% of the duration, then settles at 1. The duration must not be
  // zero, since the first key divides by it.
  tr.x = {{0.0f, 0.0f, 0.0f, 6.0f / duration}, {duration * 0.6f, 1.15f}, {duration, 1.0f}};
  tr.y = tr.x;
  tr.z = tr.x;
  return c;
}

AnimationClipPtr Shrink(float duration, const std::string& path) {
  auto c = MakeClip("Shrink", duration, false);
  auto& tr = c->Add(TrackProperty::Scale, path);
  // Swells to 1.1 before shrinking to nothing, and stays at zero scale at the end.
  tr.x = {{0.0f, 1.0f}, {duration * 0.3f, 1.1f}, {duration, 0.0f}};
  tr.y = tr.x;
  tr.z = tr.x;
  return c;
}

AnimationClipPtr Fade(float from, float to, float duration, const std::string& path) {
  auto c = MakeClip("Fade", duration, false);
  // Alpha is a single number, so just the x curve is filled.
  c->Add(TrackProperty::Alpha, path).x = AnimationCurve::Linear(0.0f, from, duration, to);
  return c;
}

AnimationClipPtr Pulse(float amount, float period, const std::string& path) {
  auto c = MakeClip("Pulse", period, true);
  c->Add(TrackProperty::Scale, path).fn = [=](float t) {
    // Scale runs from 1 up to 1 + amount at half the period and back, so it never drops below 1
    // for a positive amount.
    float s = 1.0f + amount * 0.5f * (1.0f - std::cos(kTau * t / period));
    return Vector3{s};
  };
  return c;
}

AnimationClipPtr Splash(float depth, float duration, const std::string& path) {
  auto c = MakeClip("Splash", duration, false);
  // Sinks to -depth with easing while tilting evenly to 40 degrees about x; neither returns, so
  // the object ends sunk and tilted.
  c->Add(TrackProperty::Position, path).y = AnimationCurve::EaseInOut(0.0f, 0.0f, duration, -depth);
  c->Add(TrackProperty::Rotation, path).x = AnimationCurve::Linear(0.0f, 0.0f, duration, 40.0f);
  return c;
}

AnimationClipPtr Lunge(float distance, float duration, const std::string& path) {
  auto c = MakeClip("Lunge", duration, false);
  auto& tr = c->Add(TrackProperty::Position, path);
  // Reaches the full distance along z at 35% of the duration and takes the remaining 65% to come
  // back, so the strike is quicker than the return.
  tr.z = {{0.0f, 0.0f}, {duration * 0.35f, distance}, {duration, 0.0f}};
  return c;
}

}  // namespace clips
}  // namespace platform
