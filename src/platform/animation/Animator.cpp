#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/core/SystemSlot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

// ---- controller ----

AnimatorState& AnimatorController::AddState(const std::string& stateName, AnimationClipPtr clip, float speed) {
  states.push_back({stateName, std::move(clip), speed});
  return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  transitions.push_back(t);
  return transitions.back();
}

const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

// ---- animator ----

namespace {
float ClipTime(const AnimatorState* s, float time) {
  if (!s || !s->clip) return 0.0f;
  const float len = std::max(s->clip->length, 1e-4f);
  return s->clip->loop ? std::fmod(time, len) : std::min(time, len);
}
}  // namespace

bool Animator::HasState(const std::string& state) const { return controller && controller->FindState(state); }

float Animator::normalizedTime() const {
  const AnimatorState* s = controller ? controller->FindState(current_) : nullptr;
  if (!s || !s->clip) return 0.0f;
  return time_ / std::max(s->clip->length, 1e-4f);
}

void Animator::Init() {
  if (initialised_ || !controller) return;
  initialised_ = true;
  // Values set before the controller came keep theirs.
  for (const auto& [name, value] : controller->bools) bools_.try_emplace(name, value);
  const std::string first = !controller->defaultState.empty() ? controller->defaultState
                            : controller->states.empty()      ? std::string()
                                                              : controller->states.front().name;
  if (current_.empty() && !first.empty()) Enter(first, 0.0f, 0.0f);
}

void Animator::OnEnable() {
  AnimationSystem::Get()->Add(this);
  Init();
}

void Animator::OnDisable() {
  if (auto* s = AnimationSystem::Find()) s->Remove(this);
}

void Animator::Enter(const std::string& state, float normalizedTime, float fade) {
  const AnimatorState* s = controller ? controller->FindState(state) : nullptr;
  previous_ = fade > 0.0f ? current_ : std::string();
  previousTime_ = time_;
  current_ = state;
  time_ = s && s->clip ? normalizedTime * s->clip->length : 0.0f;
  fade_ = fade;
  fadeElapsed_ = 0.0f;
}

void Animator::Play(const std::string& state, int, float normalizedTime) {
  if (!HasState(state)) {
    Log::Warning("Animator on " + gameObject()->name + ": no state \"" + state + "\"");
    return;
  }
  Init();
  Enter(state, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f);
  Pose();
}

void Animator::CrossFade(const std::string& state, float duration) {
  if (!HasState(state)) {
    Log::Warning("Animator on " + gameObject()->name + ": no state \"" + state + "\"");
    return;
  }
  Enter(state, 0.0f, duration);
}

void Animator::SetTrigger(const std::string& p) { triggers_[p] = true; }
void Animator::ResetTrigger(const std::string& p) { triggers_[p] = false; }
bool Animator::IsTriggerSet(const std::string& p) const {
  auto it = triggers_.find(p);
  return it != triggers_.end() && it->second;
}
void Animator::SetBool(const std::string& p, bool v) { bools_[p] = v; }
bool Animator::GetBool(const std::string& p) const {
  auto it = bools_.find(p);
  return it != bools_.end() && it->second;
}

void Animator::CheckTransitions() {
  if (!controller) return;
  for (const AnimatorTransition& t : controller->transitions) {
    if (!t.from.empty() && t.from != current_) continue;
    if (t.from.empty() && t.to == current_) continue;  // an any-state transition does not restart its target
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    bool ok = true;
    for (const AnimatorCondition& c : t.conditions) {
      if (c.mode == AnimatorCondition::Mode::Trigger) ok = ok && IsTriggerSet(c.parameter);
      else ok = ok && (GetBool(c.parameter) == (c.mode == AnimatorCondition::Mode::If));
    }
    if (!ok || (t.conditions.empty() && !t.hasExitTime)) continue;
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == AnimatorCondition::Mode::Trigger) triggers_[c.parameter] = false;
    Enter(t.to, 0.0f, t.duration);
    return;  // one transition per frame
  }
}

void Animator::Advance(float dt) {
  Init();
  if (!controller || current_.empty()) return;
  dt *= speed;
  const AnimatorState* s = controller->FindState(current_);
  time_ += dt * (s ? s->speed : 1.0f);
  if (!previous_.empty()) {
    const AnimatorState* p = controller->FindState(previous_);
    previousTime_ += dt * (p ? p->speed : 1.0f);
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fade_) previous_.clear();
  }
  CheckTransitions();
  Pose();
}

Animator::Rest& Animator::RestFor(const std::string& path) {
  Rest& r = rest_[path];
  if (!r.captured || !r.target) {
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    r.target = t;
    if (t) {
      r.position = t->localPosition();
      r.rotation = t->localRotation();
      r.scale = t->localScale();
      r.alpha = ReadAlpha(t);
    }
    r.captured = true;
  }
  return r;
}

float Animator::ReadAlpha(Transform* t) const {
  GameObject* go = t->gameObject();
  if (auto* g = go->GetComponent<CanvasGroup>()) return g->alpha;
  if (auto* g = go->GetComponent<Graphic>()) return g->color.a;
  if (auto* r = go->GetComponent<MeshRenderer>(); r && r->sharedMaterial) return r->sharedMaterial->color.a;
  return 1.0f;
}

void Animator::WriteAlpha(Transform* t, float a) const {
  GameObject* go = t->gameObject();
  if (auto* g = go->GetComponent<CanvasGroup>()) {
    g->alpha = a;
  } else if (auto* gr = go->GetComponent<Graphic>()) {
    gr->color.a = a;
  } else if (auto* r = go->GetComponent<MeshRenderer>()) {
    Material* m = r->material();
    m->color.a = a;
    m->transparent = a < 0.999f;
  }
}

void Animator::Pose() {
  if (!controller) return;
  const AnimatorState* cur = controller->FindState(current_);
  const AnimatorState* prev = previous_.empty() ? nullptr : controller->FindState(previous_);
  const float w = prev && fade_ > 0.0f ? std::clamp(fadeElapsed_ / fade_, 0.0f, 1.0f) : 1.0f;
  // Each part starts from its rest pose, so tracks of a state that ended leave nothing behind.
  struct Pose {
    Vector3 offset{0.0f}, euler{0.0f}, scale{1.0f};
    float alpha = -1.0f;
    bool any = false;
  };
  std::map<std::string, Pose> poses;
  auto accumulate = [&](const AnimatorState* s, float time, float weight) {
    if (!s || !s->clip) return;
    const float t = ClipTime(s, time);
    for (const AnimationTrack& tr : s->clip->tracks) {
      Pose& p = poses[tr.path];
      p.any = true;
      Vector3 v = tr.Evaluate(t);
      switch (tr.property) {
        case TrackProperty::Position: p.offset += v * weight; break;
        case TrackProperty::Rotation: p.euler += v * weight; break;
        case TrackProperty::Scale: p.scale *= glm::mix(Vector3{1.0f}, v, weight); break;
        case TrackProperty::Alpha: p.alpha = (p.alpha < 0.0f ? 0.0f : p.alpha) + v.x * weight; break;
      }
    }
  };
  // Parts animated before keep being reset while no track drives them.
  for (auto& [path, r] : rest_) poses[path];
  accumulate(cur, time_, w);
  if (prev) accumulate(prev, previousTime_, 1.0f - w);
  for (auto& [path, p] : poses) {
    Rest& r = RestFor(path);
    Transform* t = r.target.get();
    if (!t) continue;
    t->localPosition(r.position + p.offset);
    t->localRotation(r.rotation * math::Euler(p.euler));
    t->localScale(r.scale * p.scale);
    if (p.alpha >= 0.0f) WriteAlpha(t, p.alpha);
  }
}

void Animator::ResetPose() {
  for (auto& [path, r] : rest_) {
    if (Transform* t = r.target.get()) {
      t->localPosition(r.position);
      t->localRotation(r.rotation);
      t->localScale(r.scale);
    }
  }
}

void Animator::WriteState(Json& out) const {
  out["state"] = current_;
  out["normalizedTime"] = normalizedTime();
}

// ---- system ----

namespace {
SystemSlot<AnimationSystem> g_slot;
}  // namespace

AnimationSystem::~AnimationSystem() { g_slot.Forget(this); }
AnimationSystem* AnimationSystem::Find() { return g_slot.Find(); }
AnimationSystem* AnimationSystem::Get() { return g_slot.Get(500); }

void AnimationSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationSystem::Remove(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::AfterUpdate() {
  const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
  // Copy: an animator's pose may deactivate objects (and so remove animators).
  std::vector<Animator*> list = animators_;
  for (Animator* a : list) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
    a->Advance(a->useUnscaledTime ? udt : dt);
  }
}

}  // namespace platform
