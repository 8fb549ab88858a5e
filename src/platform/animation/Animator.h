#pragma once
// Animators play a controller made in content: named states, each with a clip, boolean and
// trigger parameters, and transitions between states (from one state or from any state) that
// fire when their conditions hold and, optionally, after an exit time. Everything is
// observable headless: the current state, its normalised time, the parameters.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace platform {

struct AnimatorCondition {
  enum class Mode { If, IfNot, Trigger };
  std::string parameter;
  Mode mode = Mode::Trigger;
};

struct AnimatorTransition {
  std::string from;  // "" : any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalised time of the source state
  float duration = 0.1f;   // seconds of cross-fade
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;
  float speed = 1.0f;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::map<std::string, bool> bools;  // name -> default value
  std::vector<std::string> triggers;
  std::string defaultState;  // empty: the first state

  AnimatorState& AddState(const std::string& stateName, AnimationClipPtr clip, float speed = 1.0f);
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
  void AddBool(const std::string& parameter, bool value = false) { bools[parameter] = value; }
  void AddTrigger(const std::string& parameter) { triggers.push_back(parameter); }
  const AnimatorState* FindState(const std::string& stateName) const;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

class Animator : public Component {
 public:
  AnimatorControllerPtr controller;
  float speed = 1.0f;
  bool useUnscaledTime = false;

  // Plays `state` from `normalizedTime` (0 = its start) at once; unknown names log a warning.
  // `layer` is accepted for callers that name one; there is a single layer.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
  void CrossFade(const std::string& state, float duration);
  void SetTrigger(const std::string& parameter);
  void ResetTrigger(const std::string& parameter);
  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;
  bool IsTriggerSet(const std::string& parameter) const;

  const std::string& currentStateName() const { return current_; }
  bool IsInState(const std::string& state) const { return current_ == state; }
  float normalizedTime() const;
  bool HasState(const std::string& state) const;

  // Advances by `dt` seconds and poses the parts (the animation system calls it each frame).
  void Advance(float dt);
  // Puts every animated part back to its rest pose.
  void ResetPose();

  void OnEnable() override;
  void OnDisable() override;
  void WriteState(Json& out) const override;

 private:
  struct Rest {
    Ref<Transform> target;
    Vector3 position, scale;
    Quaternion rotation;
    float alpha = 1.0f;
    bool captured = false;
  };
  // Takes the controller's defaults once it is known (it is often given after AddComponent).
  void Init();
  void Enter(const std::string& state, float normalizedTime, float fade);
  void CheckTransitions();
  void Pose();
  Rest& RestFor(const std::string& path);
  float ReadAlpha(Transform* t) const;
  void WriteAlpha(Transform* t, float a) const;

  std::string current_, previous_;
  float time_ = 0.0f, previousTime_ = 0.0f;
  float fade_ = 0.0f, fadeElapsed_ = 0.0f;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
  std::map<std::string, Rest> rest_;
  bool initialised_ = false;
};

// Advances every enabled animator after the frame's updates.
class AnimationSystem : public RuntimeSystem {
 public:
  static AnimationSystem* Get();
  static AnimationSystem* Find();
  ~AnimationSystem() override;
  void AfterUpdate() override;
  void Add(Animator* a);
  void Remove(Animator* a);

 private:
  std::vector<Animator*> animators_;
};

}  // namespace platform
