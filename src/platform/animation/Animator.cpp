/*
 * Compiles a controller's names into index tables and runs animators on them. Each frame the
 * system hands an animator its time step; the animator moves its clocks, may take a transition,
 * then blends the current state with the one fading out and writes the result to the transforms.
 * The compiled program is shared and read-only, while clocks, parameter values and rest poses
 * belong to the animator. Public calls that use states or parameters first take up a changed
 * controller, because every stored index is meaningful only for the program it came from. The
 * system and its animators point at each other, so both sides undo the link when they are
 * destroyed.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SystemSlot.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

// ---- compiled controller ----
//
// Names become indices once: states, bool and trigger parameters (declared, or only named by a
// condition), and the parts the tracks name (one per distinct path). Each state lists the
// transitions that can leave it, in the controller's order, so a frame looks at those only.

namespace detail {

struct AnimatorProgram {
  struct Track {
    // Points into the clip's own track vector, so adding or removing tracks after compiling would
    // leave it dangling.
    const AnimationTrack* track;
    // Index into paths, and equally into an animator's parts_ and blends_, which are sized from
    // paths.
    int part;
  };
  struct State {
    std::string name;
    AnimationClipPtr clip;  // keeps the tracks alive
    float speed = 1.0f;
    std::vector<Track> tracks;
    std::vector<int> exits;  // transition indices, in order
    bool timedExit = false;  // one of them waits for an exit time
  };
  struct Condition {
    int parameter;  // into bools or triggers, by mode
    AnimatorCondition::Mode mode;
  };
  struct Transition {
    int to;
    bool hasExitTime;
    float exitTime, duration;
    std::vector<Condition> conditions;
  };
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<std::string> bools, triggers, paths;
  // Runs parallel to bools: entry i is the starting value of bools[i], and Bind copies the whole
  // vector.
  std::vector<uint8_t> boolDefaults;
  int defaultState = -1;
};

}  // namespace detail

namespace {

using Program = detail::AnimatorProgram;

template <class Names>
int IndexOf(const Names& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

int IndexOfState(const Program& p, std::string_view name) {
  for (size_t i = 0; i < p.states.size(); ++i)
    if (p.states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns the index of an existing name instead of adding it again, so tracks with the same path
// share one part and conditions on the same parameter share one value.
int AddName(std::vector<std::string>& names, const std::string& name) {
  int i = IndexOf(names, name);
  if (i >= 0) return i;
  names.push_back(name);
  return static_cast<int>(names.size()) - 1;
}

// States are compiled before the default state and the transitions, since both are resolved
// against the finished state list. Bad names are logged and skipped rather than failing the whole
// controller.
std::shared_ptr<const Program> Compile(const AnimatorController& c) {
  auto p = std::make_shared<Program>();
  const std::string label = "animator controller \"" + c.name + "\"";
  for (const auto& [name, value] : c.bools) {
    p->bools.push_back(name);
    p->boolDefaults.push_back(value ? 1 : 0);
  }
  for (const std::string& name : c.triggers) AddName(p->triggers, name);
  for (const AnimatorState& s : c.states) {
    if (IndexOfState(*p, s.name) >= 0) {
      Log::Warning(label + ": state \"" + s.name + "\" is defined twice; the first one is used");
      continue;
    }
    Program::State& st = p->states.emplace_back();
    st.name = s.name;
    st.clip = s.clip;
    st.speed = s.speed;
    // A state without a clip is valid: it gets no tracks and simply holds no pose of its own.
    if (s.clip)
      for (const AnimationTrack& tr : s.clip->tracks) st.tracks.push_back({&tr, AddName(p->paths, tr.path)});
  }
  // With no default named, the first state is used, or -1 if there are none. A name that matches
  // nothing also gives -1, which leaves a newly bound animator without a current state.
  p->defaultState = c.defaultState.empty() ? (p->states.empty() ? -1 : 0) : IndexOfState(*p, c.defaultState);
  if (!c.defaultState.empty() && p->defaultState < 0)
    Log::Warning(label + ": no default state \"" + c.defaultState + "\"");
  for (const AnimatorTransition& t : c.transitions) {
    // -1 stands for both "any state" and "not found"; the test on t.from below tells them apart.
    const int from = t.from.empty() ? -1 : IndexOfState(*p, t.from);
    const int to = IndexOfState(*p, t.to);
    if (to < 0 || (from < 0 && !t.from.empty())) {
      Log::Warning(label + ": transition \"" + t.from + "\" -> \"" + t.to + "\" names no state; it is left out");
      continue;
    }
    Program::Transition& tr = p->transitions.emplace_back();
    tr.to = to;
    tr.hasExitTime = t.hasExitTime;
    tr.exitTime = t.exitTime;
    tr.duration = t.duration;
    for (const AnimatorCondition& cond : t.conditions) {
      const bool trigger = cond.mode == AnimatorCondition::Mode::Trigger;
      const size_t before = p->bools.size();
      const int index = AddName(trigger ? p->triggers : p->bools, cond.parameter);
      // A condition may name a bool nobody declared. If AddName grew the list, a false default is
      // added too, keeping bools and boolDefaults the same length.
      if (p->bools.size() != before) p->boolDefaults.push_back(0);
      tr.conditions.push_back({index, cond.mode});
    }
    const int index = static_cast<int>(p->transitions.size()) - 1;
    // Copies the transition's index into every state it can leave. With states A, B and C, an
    // any-state transition to B lands in the exits of A and C; an explicit B to B transition is
    // still listed under B.
    for (int s = 0; s < static_cast<int>(p->states.size()); ++s)
      if (from == s || (from < 0 && to != s)) {  // an any-state transition does not restart its target
        p->states[static_cast<size_t>(s)].exits.push_back(index);
        p->states[static_cast<size_t>(s)].timedExit |= t.hasExitTime;
      }
  }
  return p;
}

// The floor keeps a clip of zero length from causing a division by zero in normalizedTime or in
// the wrap of ClipTime. The state must have a clip.
float ClipLength(const Program::State& s) { return std::max(s.clip->length, 1e-4f); }

// Maps the running clock to a time inside the clip. For a length of 2 and a time of 5, a looping
// clip is sampled at 1 and a one-shot clip holds at its end, 2.
float ClipTime(const Program::State& s, float time) {
  if (!s.clip) return 0.0f;
  const float len = ClipLength(s);
  return s.clip->loop ? std::fmod(time, len) : std::min(time, len);
}

// currentStateName returns a reference, so the "no state" answer needs an object that outlives the
// call.
const std::string kNoState;

}  // namespace

// ---- controller ----

AnimatorState& AnimatorController::AddState(const std::string& stateName, AnimationClipPtr clip, float speed) {
  // Dropping the cached program makes the next Program call compile again. Animators already bound
  // keep the old program, because they compare only the controller's address.
  program_.reset();
  // The reference returned below is good until the next AddState, which may move the vector's
  // elements.
  states.push_back({stateName, std::move(clip), speed});
  return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
  program_.reset();
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  transitions.push_back(t);
  // Callers fill in conditions and timing through this reference. That has to happen before the
  // controller is compiled, as the program holds copies of those fields.
  return transitions.back();
}

void AnimatorController::AddBool(const std::string& parameter, bool value) {
  program_.reset();
  bools[parameter] = value;
}

void AnimatorController::AddTrigger(const std::string& parameter) {
  program_.reset();
  triggers.push_back(parameter);
}

const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

std::shared_ptr<const detail::AnimatorProgram> AnimatorController::Program() const {
  // Compiled on first demand and then shared; an animator holding the pointer keeps its program
  // alive even after this cache is reset.
  if (!program_) program_ = Compile(*this);
  return program_;
}

// ---- animator: set-up ----

Animator::Animator(const Animator& other) = default;

// Unregisters so that the system is not left with a pointer to a dead animator. The link is null
// if the animator was never enabled or the system went first.
Animator::~Animator() {
  if (link_.system) link_.system->Remove(this);
}

void Animator::OnEnable() {
  AnimationSystem::Get()->Add(this);
  Sync();
}

void Animator::OnDisable() {
  if (link_.system) link_.system->Remove(this);
}

void Animator::OnDestroy() { OnDisable(); }

// Switches to the present controller. The order matters: old values and the state name are saved
// while the old program still exists, and the pose is reset while parts_ still refers to the parts
// it moved.
void Animator::Bind() {
  // Values of the controller bound before carry over by name.
  auto keep = [](std::vector<LooseParameter>& loose, const std::vector<std::string>& names, const std::vector<uint8_t>& values) {
    for (size_t i = 0; i < values.size(); ++i) loose.push_back({names[i], values[i]});
  };
  if (program_) {
    keep(looseBools_, program_->bools, bools_);
    keep(looseTriggers_, program_->triggers, triggers_);
  }
  // A copy, not a reference, since the name lives in the program that is about to be released.
  const std::string previousState = currentStateName();
  ResetPose();
  bound_ = controller.get();
  program_ = controller ? controller->Program() : nullptr;
  parts_.clear();
  blends_.clear();
  partsBound_ = false;
  bools_.clear();
  triggers_.clear();
  current_ = previous_ = -1;
  transitionsDue_ = true;
  // Without a controller the saved values stay in the loose lists, ready for the next one.
  if (!program_) return;
  // Defaults go in first so that the values taken from the loose lists can overwrite them.
  bools_ = program_->boolDefaults;
  triggers_.assign(program_->triggers.size(), 0);
  auto take = [](std::vector<LooseParameter>& loose, const std::vector<std::string>& names, std::vector<uint8_t>& values) {
    // A value that finds its parameter moves into the program's table and leaves the loose list,
    // so a name is not held in both places.
    std::erase_if(loose, [&](const LooseParameter& p) {
      const int i = IndexOf(names, p.name);
      if (i >= 0) values[static_cast<size_t>(i)] = p.value;
      return i >= 0;
    });
  };
  take(looseBools_, program_->bools, bools_);
  take(looseTriggers_, program_->triggers, triggers_);
  const int kept = IndexOfState(*program_, previousState);
  // If the new controller has a state of the same name, it carries on with time_ untouched; a
  // clock at 0.7 s stays at 0.7 s. Any fade in progress is dropped.
  if (kept >= 0) current_ = kept;
  else if (program_->defaultState >= 0) Enter(program_->defaultState, 0.0f, 0.0f);
}

// Rebuilding the parts clears their captured flags, so rest poses are taken afresh from the
// transforms found now. A part whose target is null is skipped by Pose.
void Animator::BindParts() {
  partsBound_ = true;
  parts_.assign(program_->paths.size(), Part{});
  blends_.assign(program_->paths.size(), Blend{});
  for (size_t i = 0; i < parts_.size(); ++i) {
    const std::string& path = program_->paths[i];
    parts_[i].target = path.empty() ? transform() : transform()->Find(path);
  }
}

void Animator::Rebind() {
  // Must come before the parts are looked up again: the old entries hold the only record of the
  // rest poses.
  ResetPose();
  partsBound_ = false;
}

// ---- animator: states and parameters ----

int Animator::FindState(std::string_view state) const { return program_ ? IndexOfState(*program_, state) : -1; }

bool Animator::HasState(std::string_view state) const { return Synced().FindState(state) >= 0; }

const std::string& Animator::currentStateName() const {
  return current_ >= 0 ? program_->states[static_cast<size_t>(current_)].name : kNoState;
}

// Not wrapped for looping clips: 5 s into a 2 s clip gives 2.5, so an exit time above 1 can wait
// for several rounds.
float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const Program::State& s = program_->states[static_cast<size_t>(current_)];
  return s.clip ? time_ / ClipLength(s) : 0.0f;
}

void Animator::WarnUnknownState(std::string_view state) {
  if (IndexOf(warned_, state) >= 0) return;
  warned_.emplace_back(state);
  Log::Warning("Animator on " + gameObject()->name + ": no state \"" + std::string(state) + "\"");
}

// Makes `state` current and keeps the one being left as the fade source. Only two states blend, so
// entering during a fade drops the older source. Without a positive fade, the switch is immediate.
void Animator::Enter(int state, float normalizedTime, float fade) {
  const Program::State& s = program_->states[static_cast<size_t>(state)];
  // Source state and clock are saved before current_ and time_ are overwritten.
  previous_ = fade > 0.0f ? current_ : -1;
  previousTime_ = time_;
  current_ = state;
  time_ = s.clip ? normalizedTime * s.clip->length : 0.0f;
  fade_ = fade;
  fadeElapsed_ = 0.0f;
  transitionsDue_ = true;
}

void Animator::Play(std::string_view state, int, float normalizedTime) {
  Sync();
  const int s = FindState(state);
  if (s < 0) {
    WarnUnknownState(state);
    return;
  }
  // A NaN or infinite start would spread through the clock into the pose, so it falls back to the
  // start of the clip.
  Enter(s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f);
  // Poses now, so the new state is visible without waiting for the next frame.
  Pose();
}

void Animator::CrossFade(std::string_view state, float duration) {
  Sync();
  const int s = FindState(state);
  if (s < 0) {
    WarnUnknownState(state);
    return;
  }
  // Nothing is posed here; the blend first shows at the next Advance.
  Enter(s, 0.0f, duration);
}

// Looks in the program's table first, then among the loose parameters. The pointer goes into a
// vector, so use it before anything adds a parameter or binds again. It is null only when the name
// is unknown and `orAdd` is false.
uint8_t* Animator::FindBool(std::string_view p, bool orAdd) {
  if (program_)
    if (int i = IndexOf(program_->bools, p); i >= 0) return &bools_[static_cast<size_t>(i)];
  for (LooseParameter& l : looseBools_)
    if (l.name == p) return &l.value;
  if (!orAdd) return nullptr;
  return &looseBools_.emplace_back(LooseParameter{std::string(p), 0}).value;
}

uint8_t* Animator::FindTrigger(std::string_view p, bool orAdd) {
  if (program_)
    if (int i = IndexOf(program_->triggers, p); i >= 0)
      return &triggers_[static_cast<size_t>(i)];
  for (LooseParameter& l : looseTriggers_)
    if (l.name == p) return &l.value;
  if (!orAdd) return nullptr;
  return &looseTriggers_.emplace_back(LooseParameter{std::string(p), 0}).value;
}

// Only raises the flag. The trigger stays set until a transition that requires it is taken or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view p) {
  Sync();
  *FindTrigger(p, true) = 1;
  transitionsDue_ = true;
}
void Animator::ResetTrigger(std::string_view p) {
  Sync();
  // No new look at the transitions is needed, as no condition mode waits for a trigger to be
  // unset.
  if (uint8_t* v = FindTrigger(p, false)) *v = 0;
}
bool Animator::IsTriggerSet(std::string_view p) const {
  const uint8_t* v = Synced().FindTrigger(p, false);
  return v && *v;
}
void Animator::SetBool(std::string_view p, bool v) {
  Sync();
  uint8_t& value = *FindBool(p, true);
  // Compared before the write, so setting the same value every frame does not cause the
  // transitions to be searched again.
  transitionsDue_ |= value != (v ? 1 : 0);
  value = v ? 1 : 0;
}
bool Animator::GetBool(std::string_view p) const {
  const uint8_t* v = Synced().FindBool(p, false);
  return v && *v;
}

// ---- animator: the frame ----

void Animator::CheckTransitions() {
  const Program::State& s = program_->states[static_cast<size_t>(current_)];
  // With the same state and parameters as at the last look, only an exit time can change the answer.
  if (!transitionsDue_ && !s.timedExit) return;
  // Cleared before the loop because Enter sets it again, which gets the new state's exits looked
  // at next frame.
  transitionsDue_ = false;
  // The first transition that passes wins, so the controller's order is its priority.
  for (int index : s.exits) {
    const Program::Transition& t = program_->transitions[static_cast<size_t>(index)];
    // With an exit time of 0.75 and a 2 s clip, this passes from 1.5 s on. A state without a clip
    // stays at 0 and passes only an exit time of 0 or less.
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    // A transition with neither a condition nor an exit time does not fire.
    if (t.conditions.empty() && !t.hasExitTime) continue;
    bool ok = true;
    for (const Program::Condition& c : t.conditions) {
      // All conditions must hold: If wants the bool true, IfNot wants it false.
      if (c.mode == AnimatorCondition::Mode::Trigger) ok = ok && triggers_[static_cast<size_t>(c.parameter)];
      else ok = ok && (bools_[static_cast<size_t>(c.parameter)] != 0) == (c.mode == AnimatorCondition::Mode::If);
    }
    if (!ok) continue;
    // Triggers are used up only by the transition taken, and only once all its conditions hold; a
    // trigger that was part of a failed match remains set.
    for (const Program::Condition& c : t.conditions)
      if (c.mode == AnimatorCondition::Mode::Trigger) triggers_[static_cast<size_t>(c.parameter)] = 0;
    Enter(t.to, 0.0f, t.duration);
    return;  // one transition per frame
  }
}

// Clocks move first, then transitions are checked against the new time, then the pose is written,
// so a state entered this frame is also posed this frame.
void Animator::Advance(float dt) {
  Sync();
  if (current_ < 0) return;
  // The animator's speed scales the fade as well as the clips; at 0 both stand still. A state's
  // own speed affects only its clock.
  dt *= speed;
  time_ += dt * program_->states[static_cast<size_t>(current_)].speed;
  if (previous_ >= 0) {
    previousTime_ += dt * program_->states[static_cast<size_t>(previous_)].speed;
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fade_) previous_ = -1;
  }
  CheckTransitions();
  Pose();
}

// Adds one state's share to the blends. Offsets and angles are weighted sums, so a part driven by
// only one of two fading states moves between that state's pose and rest.
void Animator::Accumulate(int state, float time, float weight) {
  const Program::State& s = program_->states[static_cast<size_t>(state)];
  if (!s.clip) return;
  const float t = ClipTime(s, time);
  for (const Program::Track& tr : s.tracks) {
    Blend& b = blends_[static_cast<size_t>(tr.part)];
    const Vector3 v = tr.track->Evaluate(t);
    switch (tr.track->property) {
      case TrackProperty::Position:
        b.offset += v * weight;
        b.driven |= kPosition;
        break;
      case TrackProperty::Rotation:
        b.euler += v * weight;
        b.driven |= kRotation;
        break;
      case TrackProperty::Scale:
        // Scale is a factor, so its neutral value is 1 and the weight blends from there. A track
        // value of 3 at weight 0.25 multiplies by 1.5.
        b.scale *= glm::mix(Vector3{1.0f}, v, weight);
        b.driven |= kScale;
        break;
      case TrackProperty::Alpha:
        b.alpha += v.x * weight;
        b.driven |= kAlpha;
        break;
    }
  }
}

// Only what a track drives is written, and only when it changes, so a part's subtree is marked
// dirty when the part really moved. A property no track drives any more goes back to its rest
// value once, so tracks of a state that ended leave nothing behind.
void Animator::Pose() {
  if (current_ < 0) return;
  if (!partsBound_) BindParts();
  std::fill(blends_.begin(), blends_.end(), Blend{});
  // The current state's share of the fade: 0.05 s into a 0.2 s fade gives 0.25, leaving 0.75 for
  // the previous state. Without a fade it is 1.
  const float w = previous_ >= 0 && fade_ > 0.0f ? std::clamp(fadeElapsed_ / fade_, 0.0f, 1.0f) : 1.0f;
  Accumulate(current_, time_, w);
  if (previous_ >= 0) Accumulate(previous_, previousTime_, 1.0f - w);
  for (size_t i = 0; i < parts_.size(); ++i) {
    Part& part = parts_[i];
    const Blend& b = blends_[i];
    // Properties written last time but not driven now. If position and scale (1 | 4) were driven
    // and now only position is, this leaves scale. Alpha is masked out because no rest alpha is
    // recorded.
    const uint8_t reset = part.driven & ~b.driven & (kPosition | kRotation | kScale);
    if (!b.driven && !reset) continue;
    Transform* t = part.target.get();
    if (!t) {
      // The target is gone, so there is nothing left to put back.
      part.driven = 0;
      continue;
    }
    // Has to precede the first write, or the animated values would be taken for the rest pose.
    if (!part.captured) CaptureRest(part, t);
    const uint8_t write = b.driven | reset;
    // Reset bits need no separate path: an undriven blend still holds offset 0, angles 0 and scale
    // 1, which yield the rest value.
    if (write & kPosition) {
      const Vector3 p = part.position + b.offset;
      if (p != t->localPosition()) t->localPosition(p);
    }
    if (write & kRotation) {
      // The track's rotation is applied within the rest orientation. Normalising keeps rounding
      // errors from leaving a quaternion that is not of unit length.
      const Quaternion q = glm::normalize(part.rotation * math::Euler(b.euler));
      if (q != t->localRotation()) t->localRotation(q);
    }
    if (write & kScale) {
      const Vector3 s = part.scale * b.scale;
      if (s != t->localScale()) t->localScale(s);
    }
    if (b.driven & kAlpha) WriteAlpha(part, b.alpha);
    part.driven = b.driven;
  }
}

// Also picks what alpha will act on, once per part. A canvas group takes precedence over a
// graphic, and a graphic over a mesh, so an object with several of them fades through the first.
void Animator::CaptureRest(Part& part, Transform* t) {
  part.captured = true;
  part.position = t->localPosition();
  part.rotation = t->localRotation();
  part.scale = t->localScale();
  GameObject* go = t->gameObject();
  if (auto* g = go->GetComponent<CanvasGroup>()) {
    part.alphaTarget = g;
    part.alphaKind = AlphaKind::CanvasGroup;
  } else if (auto* gr = go->GetComponent<Graphic>()) {
    part.alphaTarget = gr;
    part.alphaKind = AlphaKind::Graphic;
  } else if (auto* r = go->GetComponent<MeshRenderer>()) {
    part.alphaTarget = r;
    part.alphaKind = AlphaKind::Mesh;
  }
}

// alphaKind records the concrete type behind alphaTarget, which is what makes the static casts
// valid; CaptureRest sets the two together.
void Animator::WriteAlpha(Part& part, float a) {
  Component* c = part.alphaTarget.get();
  if (!c) return;
  switch (part.alphaKind) {
    case AlphaKind::CanvasGroup: static_cast<CanvasGroup*>(c)->alpha = a; break;
    case AlphaKind::Graphic: static_cast<Graphic*>(c)->color.a = a; break;
    case AlphaKind::Mesh: {
      Material* m = static_cast<MeshRenderer*>(c)->material();
      m->color.a = a;
      // Switches the material to transparent only while it is visibly faded: 0.5 is transparent, 1
      // is opaque again.
      m->transparent = a < 0.999f;
      break;
    }
    case AlphaKind::None: break;
  }
}

void Animator::ResetPose() {
  for (Part& part : parts_) {
    // The next pose then starts with nothing to put back. The captured rest values are kept, so
    // posing can resume from them.
    part.driven = 0;
    if (!part.captured) continue;
    if (Transform* t = part.target.get()) {
      t->localPosition(part.position);
      t->localRotation(part.rotation);
      t->localScale(part.scale);
    }
  }
}

void Animator::WriteState(Json& out) const {
  out["state"] = currentStateName();
  out["normalizedTime"] = normalizedTime();
}

// ---- system ----

namespace {
SystemSlot<AnimationSystem> g_slot;
}  // namespace

AnimationSystem::~AnimationSystem() {
  // Animators may outlive the system; clearing their links stops their destructors from calling
  // into it. Entries can be null while gaps are unfilled.
  for (Animator* a : animators_)
    if (a) a->link_.Clear();
  g_slot.Forget(this);
}
AnimationSystem* AnimationSystem::Find() { return g_slot.Find(); }
AnimationSystem* AnimationSystem::Get() { return g_slot.Get(500); }

void AnimationSystem::Add(Animator* a) {
  if (a->link_.system == this) return;
  // An animator belongs to one system at a time, so it leaves the old one before its link is
  // overwritten.
  if (a->link_.system) a->link_.system->Remove(a);
  a->link_.system = this;
  a->link_.index = static_cast<int>(animators_.size());
  animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  if (a->link_.system != this) return;
  // Read before Clear, which sets the index to -1.
  const int index = a->link_.index;
  a->link_.Clear();
  if (passing_) {
    // Shrinking or reordering the list in mid-pass could skip an animator or advance one twice, so
    // the slot is only emptied.
    animators_[static_cast<size_t>(index)] = nullptr;
    gaps_.push_back(index);
  } else {
    TakeOut(index);
  }
}

// Moves the last animator into the slot and corrects its stored index: removing slot 0 from A, B,
// C leaves C, B. Order is not preserved.
void AnimationSystem::TakeOut(int index) {
  Animator* last = animators_.back();
  animators_[static_cast<size_t>(index)] = last;
  if (last) last->link_.index = index;
  animators_.pop_back();
}

// Empty slots at the end are popped first, so TakeOut moves a live animator. For A, null, C, null
// with gaps 1 and 3, the last slot is popped, C moves to slot 1, and gap 3 now lies past the end
// and is skipped.
void AnimationSystem::FillGaps() {
  for (int gap : gaps_) {
    while (!animators_.empty() && !animators_.back()) animators_.pop_back();
    if (gap < static_cast<int>(animators_.size())) TakeOut(gap);
  }
  gaps_.clear();
}

void AnimationSystem::AfterUpdate() {
  const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
  // Animators added during the pass start next frame.
  const size_t n = animators_.size();
  passing_ = true;
  // Goes by index because Add may reallocate the vector during the pass. Removals only null their
  // slots, so the first n stay in range.
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->Advance(a->useUnscaledTime ? udt : dt);
  passing_ = false;
  // Runs after the flag is cleared, when no loop depends on the slots staying put.
  FillGaps();
}

}  // namespace platform
