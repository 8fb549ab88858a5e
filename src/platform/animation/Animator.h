#pragma once
// Animators play a controller made in content: named states, each with a clip, boolean and
// trigger parameters, and transitions between states (from one state or from any state) that
// fire when their conditions hold and, optionally, after an exit time. Everything is
// observable headless: the current state, its normalised time, the parameters.
//
// Names are for the API and the snapshot only. The first animator that plays a controller
// compiles it once into indices (states, parameters, the parts its tracks name), shared by every
// animator of that controller; a frame then runs on those indices with no lookup by name and no
// allocation. Edit a controller, and the clips it plays, before handing it to an animator.
//
// A pose writes only the properties its tracks drive, and only when they change, so only parts
// that really moved (and what hangs below them) are marked for new world matrices. A property
// no track drives any more goes back to its rest value once; after that the animator leaves it
// to whoever else moves the part.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

namespace detail {
struct AnimatorProgram;
}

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
  void AddBool(const std::string& parameter, bool value = false);
  void AddTrigger(const std::string& parameter);
  const AnimatorState* FindState(const std::string& stateName) const;

  // The compiled form animators run on, made on first use (the Add calls above drop it).
  std::shared_ptr<const detail::AnimatorProgram> Program() const;

 private:
  mutable std::shared_ptr<const detail::AnimatorProgram> program_;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

class AnimationSystem;

class Animator : public Component {
 public:
  // Set it before or after AddComponent; the animator takes it up at its next call or frame.
  AnimatorControllerPtr controller;
  float speed = 1.0f;
  bool useUnscaledTime = false;

  Animator() = default;
  Animator(const Animator& other);  // a copy (Instantiate) is not registered until enabled
  ~Animator() override;

  // Plays `state` from `normalizedTime` (0 = its start) at once. An unknown name logs one
  // warning per animator and name and changes nothing. `layer` is accepted for callers that
  // name one; there is a single layer.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  void CrossFade(std::string_view state, float duration);
  // Parameters the controller does not declare are kept and read back, but drive nothing.
  void SetTrigger(std::string_view parameter);
  void ResetTrigger(std::string_view parameter);
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;
  bool IsTriggerSet(std::string_view parameter) const;

  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  float normalizedTime() const;
  bool HasState(std::string_view state) const;

  // Advances by `dt` seconds and poses the parts (the animation system calls it each frame).
  void Advance(float dt);
  // Puts every animated part back to its rest pose.
  void ResetPose();
  // Finds the animated parts again by their paths (after the model below was rebuilt); the
  // parts are otherwise found once, on the first pose.
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void WriteState(Json& out) const override;

 private:
  friend class AnimationSystem;

  enum PropertyBit : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kAlpha = 8 };
  enum class AlphaKind : uint8_t { None, CanvasGroup, Graphic, Mesh };
  // One part a track of the controller names, with its rest pose taken the first time a track
  // drives it; position, rotation and scale tracks are relative to that pose.
  struct Part {
    Ref<Transform> target;
    Ref<Component> alphaTarget;
    AlphaKind alphaKind = AlphaKind::None;
    bool captured = false;
    uint8_t driven = 0;  // properties written by the last pose
    Vector3 position{0.0f}, scale{1.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // What this frame's states add up to for one part.
  struct Blend {
    Vector3 offset{0.0f}, euler{0.0f}, scale{1.0f};
    float alpha = 0.0f;
    uint8_t driven = 0;
  };
  // A parameter named before the controller came, or one the controller does not declare.
  struct LooseParameter {
    std::string name;
    uint8_t value = 0;
  };
  // The system this animator is registered with and its index there; never copied.
  struct SystemLink {
    AnimationSystem* system = nullptr;
    int index = -1;
    SystemLink() = default;
    SystemLink(const SystemLink&) {}
    SystemLink& operator=(const SystemLink&) { return *this; }
    void Clear() { system = nullptr, index = -1; }
  };

  // Takes up `controller` if it is not the one compiled last (it is often given after
  // AddComponent); parameter values set before keep theirs, the others take the defaults.
  void Sync() {
    if (controller.get() != bound_) Bind();
  }
  // Queries take up a new controller too (its defaults answer them).
  Animator& Synced() const {
    auto* self = const_cast<Animator*>(this);
    self->Sync();
    return *self;
  }
  void Bind();
  void BindParts();
  int FindState(std::string_view state) const;
  void WarnUnknownState(std::string_view state);
  void Enter(int state, float normalizedTime, float fade);
  void CheckTransitions();
  void Accumulate(int state, float time, float weight);
  void Pose();
  void CaptureRest(Part& part, Transform* t);
  void WriteAlpha(Part& part, float a);
  uint8_t* FindBool(std::string_view parameter, bool orAdd);
  uint8_t* FindTrigger(std::string_view parameter, bool orAdd);

  std::shared_ptr<const detail::AnimatorProgram> program_;
  const AnimatorController* bound_ = nullptr;
  std::vector<uint8_t> bools_, triggers_;  // by the program's parameter index
  std::vector<LooseParameter> looseBools_, looseTriggers_;
  std::vector<Part> parts_;    // by the program's part index
  std::vector<Blend> blends_;  // scratch of Pose, same size
  bool partsBound_ = false;
  bool transitionsDue_ = true;  // state or parameters changed since transitions were last looked at
  int current_ = -1, previous_ = -1;
  float time_ = 0.0f, previousTime_ = 0.0f;
  float fade_ = 0.0f, fadeElapsed_ = 0.0f;
  std::vector<std::string> warned_;  // unknown states reported already
  SystemLink link_;
};

// Advances every enabled animator after the frame's updates. Adding and removing an animator
// is constant-time (it keeps its index; removal moves the last one into the gap); one removed
// during the pass leaves a gap that is filled once the pass is over.
class AnimationSystem : public RuntimeSystem {
 public:
  static AnimationSystem* Get();
  static AnimationSystem* Find();
  ~AnimationSystem() override;
  void AfterUpdate() override;
  void Add(Animator* a);
  void Remove(Animator* a);
  // Animators registered now.
  int count() const { return static_cast<int>(animators_.size() - gaps_.size()); }

 private:
  void TakeOut(int index);
  void FillGaps();

  std::vector<Animator*> animators_;
  std::vector<int> gaps_;  // indices emptied during the pass
  bool passing_ = false;
};

}  // namespace platform
