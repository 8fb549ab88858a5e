#pragma once
// Clips: tracks that move a part of an object over time. A track names its part by a path from
// the animated object ("" = the object itself, "Body", "Body/Head") and drives its local
// position, rotation (Euler degrees), scale, or alpha (a canvas group, an image or text colour,
// or a mesh renderer's own material). Position and rotation tracks add to the part's rest pose
// and scale tracks multiply it, so one clip fits parts of any size; alpha is absolute.
// A track is keyframed (three curves, or one for alpha) or procedural (a function of the time).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Types.h"

namespace platform {

enum class TrackProperty { Position, Rotation, Scale, Alpha };

struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::Position;
  AnimationCurve x, y, z;                   // alpha uses x
  std::function<Vector3(float time)> fn;    // procedural; used instead of the curves when set
  Vector3 Evaluate(float time) const;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
  std::vector<AnimationTrack> tracks;

  AnimationTrack& Add(TrackProperty property, const std::string& path = "");
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

// Ready-made clips for the game's looks. Heights and angles are in the part's local units.
namespace clips {
AnimationClipPtr Idle(const std::string& path = "");                                  // still
AnimationClipPtr Bob(float height, float period, const std::string& path = "");        // up and down
AnimationClipPtr Hop(float height, float period, const std::string& path = "");        // jumps with squash
AnimationClipPtr Waddle(float degrees, float period, const std::string& path = "");    // side to side rock
AnimationClipPtr Squash(float amount, float duration, const std::string& path = "");   // one squash and back
AnimationClipPtr Spin(float turns, float duration, const std::string& path = "");      // about the vertical
AnimationClipPtr Pop(float duration, const std::string& path = "");                    // scale 0 -> 1.15 -> 1
AnimationClipPtr Shrink(float duration, const std::string& path = "");                 // scale 1 -> 0
AnimationClipPtr Fade(float from, float to, float duration, const std::string& path = "");
AnimationClipPtr Pulse(float amount, float period, const std::string& path = "");      // breathing scale
AnimationClipPtr Splash(float depth, float duration, const std::string& path = "");    // sinks and fades
AnimationClipPtr Lunge(float distance, float duration, const std::string& path = "");  // forward strike
}  // namespace clips

}  // namespace platform
