#include "platform/ui/PanelController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }
// Ends a little past 1 and settles back: the friendly pop of a panel coming in.
float EaseOutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1.0f;
  return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
}
float EaseIn(float t) { return t * t; }
}  // namespace

CanvasGroup* PanelController::group() {
  auto* g = GetComponent<CanvasGroup>();
  return g ? g : gameObject()->AddComponent<CanvasGroup>();
}

void PanelController::CaptureRest() {
  if (restCaptured_) return;
  restScale_ = transform()->localScale();
  if (auto* rt = GetComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
  restCaptured_ = true;
}

void PanelController::CatchPresses(bool on) {
  if (on == !pressesOff_) return;
  CanvasGroup* g = group();
  if (on) {
    g->blocksRaycasts = authoredBlocks_;
  } else {
    authoredBlocks_ = g->blocksRaycasts;
    g->blocksRaycasts = false;
  }
  pressesOff_ = !on;
}

void PanelController::Awake() {
  CaptureRest();
  if (startHidden && !showOnEnable) {
    state_ = PanelState::Hidden;
    group()->alpha = 0.0f;
    CatchPresses(false);
  }
}

void PanelController::OnEnable() {
  if (showOnEnable) Show();
}

void PanelController::OnDisable() {
  // Left mid-animation by a deactivation: the next activation starts from rest.
  if (state_ == PanelState::Showing) Apply(1.0f, showAnimation, true), state_ = PanelState::Shown;
  // Cut off mid-hide (a parent switched off first): the hide is over, so report it and apply
  // the on-hide action; whoever waits for it would otherwise wait forever.
  if (state_ == PanelState::Hiding) Complete();
}

void PanelController::Show() {
  CaptureRest();
  CatchPresses(true);
  if (!gameObject()->activeSelf()) {
    state_ = PanelState::Showing;
    elapsed_ = 0.0f;
    Apply(0.0f, showAnimation, true);
    gameObject()->SetActive(true);  // OnEnable may call Show again: it restarts the same show
  }
  state_ = PanelState::Showing;
  elapsed_ = 0.0f;
  Apply(0.0f, showAnimation, true);
}

void PanelController::Hide() {
  CaptureRest();
  CatchPresses(false);  // a panel on its way out takes no second tap
  if (state_ == PanelState::Hiding) return;  // already on its way: no jump back into view
  if (state_ == PanelState::Hidden || !gameObject()->activeInHierarchy()) {
    // Already out of view, or nothing can animate on an inactive object: finish at once.
    state_ = PanelState::Hiding;
    Complete();
    return;
  }
  state_ = PanelState::Hiding;
  elapsed_ = 0.0f;
}

void PanelController::Finish() {
  if (state_ == PanelState::Showing || state_ == PanelState::Hiding) Complete();
}

void PanelController::Apply(float t, const PanelAnimation& a, bool showing) {
  // t: 0 at the start of the transition, 1 at its end.
  float k = showing ? (a.overshoot && (a.scale || a.slide) ? EaseOutBack(t) : EaseOut(t)) : 1.0f - EaseIn(t);
  if (a.fade) group()->alpha = std::clamp(showing ? EaseOut(t) : 1.0f - EaseIn(t), 0.0f, 1.0f);
  else if (auto* g = GetComponent<CanvasGroup>()) g->alpha = 1.0f;
  if (a.scale) {
    float s = a.fromScale + (1.0f - a.fromScale) * k;
    transform()->localScale(restScale_ * s);
  } else {
    transform()->localScale(restScale_);
  }
  if (auto* rt = GetComponent<RectTransform>()) {
    rt->anchoredPosition = a.slide ? restPosition_ + a.slideOffset * (1.0f - k) : restPosition_;
  }
}

void PanelController::Complete() {
  if (state_ == PanelState::Showing) {
    Apply(1.0f, showAnimation, true);
    state_ = PanelState::Shown;
    OnShowFinished.Invoke();
    return;
  }
  if (state_ != PanelState::Hiding) return;
  Apply(1.0f, hideAnimation, false);
  state_ = PanelState::Hidden;
  CatchPresses(false);
  OnHideFinished.Invoke();
  // A listener may have shown the panel again (or destroyed it): its on-hide action is void.
  if (!IsAlive() || state_ != PanelState::Hidden) return;
  switch (onHideAction) {
    case OnHideAction::Nothing:
      break;
    case OnHideAction::Deactivate:
      // Back to the rest pose so the next show starts clean.
      transform()->localScale(restScale_);
      if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = restPosition_;
      gameObject()->SetActive(false);
      break;
    case OnHideAction::Destroy:
      Destroy(gameObject());
      break;
  }
}

void PanelController::Update() {
  if (state_ != PanelState::Showing && state_ != PanelState::Hiding) return;
  const PanelAnimation& a = state_ == PanelState::Showing ? showAnimation : hideAnimation;
  elapsed_ += Time::unscaledDeltaTime();
  float t = a.duration <= 0.0f ? 1.0f : std::clamp((elapsed_ - a.delay) / a.duration, 0.0f, 1.0f);
  if (elapsed_ < a.delay) t = 0.0f;
  if (t >= 1.0f) {
    Complete();
    return;
  }
  Apply(t, a, state_ == PanelState::Showing);
}

void PanelController::WriteState(Json& out) const {
  static const char* names[] = {"Hidden", "Showing", "Shown", "Hiding"};
  out["state"] = names[static_cast<int>(state_)];
}

}  // namespace platform
