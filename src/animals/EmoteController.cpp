/*
 * Shows one emote bubble at a time over an animal and takes it away again. Awake collects the
 * bubbles from the HUD under one holder; ShowEmote clears the previous bubble, selects the new
 * one, activates it with the holder and, for a timed emote, starts ShowRoutine. Park is the common
 * end of the timed and the immediate way of hiding. _currentBubble and emoteRoutine always
 * describe the latest emote, so the old one must be cleared before they are overwritten.
 */
#include "animals/EmoteController.h"

#include <string>

#include "interface/UIManager.h"
#include "interface/UI_follow_worldObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Snapshot.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
// Awake fills bubble slots from this list; an emote left out of it would have no bubble to show.
constexpr EmoteController::Emote kEmotes[] = {
    EmoteController::Emote::Alert, EmoteController::Emote::Heart, EmoteController::Emote::Growth,
    EmoteController::Emote::Mate,  EmoteController::Emote::Born,  EmoteController::Emote::Get,
    EmoteController::Emote::Save};
}  // namespace

// Returns the slot itself by reference, so Awake can assign through it and ShowEmote can read from
// it.
platform::Ref<UI_follow_worldObject>& EmoteController::BubbleFor(Emote e) {
  switch (e) {
    case Emote::Alert: return _alert;
    case Emote::Heart: return _heart;
    case Emote::Growth: return _growth;
    case Emote::Mate: return _mate;
    case Emote::Born: return _born;
    case Emote::Get: return _get;
    case Emote::Save: return _save;
  }
  return _alert;
}

std::string EmoteController::HolderName() const {
  return "Emotes_" + gameObject()->name + "_" + std::to_string(gameObject()->GetInstanceID());
}

void EmoteController::Awake() {
  _ui = UIManager::Instance;
  if (!_ui) {
    // Makes ShowEmote return at once, so nothing later needs the missing HUD.
    isNoEmote = true;
    return;
  }
  platform::GameObject* holder = platform::GameObject::Create(HolderName(), _ui->_emoteGroup.get());
  holder->AddComponent<platform::RectTransform>()->Stretch();
  holder->SetActive(false);
  holder_ = holder;
  for (Emote e : kEmotes) {
    UI_follow_worldObject* bubble = _ui->GetEmote(e);
    // The slot stays null; ShowEmote then runs its timing with no bubble visible.
    if (!bubble) continue;
    bubble->transform()->SetParent(holder->transform(), false);
    BubbleFor(e) = bubble;
  }
}

void EmoteController::OnDestroy() {
  // The bubbles live in the HUD, not under the animal: they go with their owner.
  if (platform::GameObject* holder = holder_.get()) platform::Destroy(holder);
}

void EmoteController::Park() {
  // The bubble is switched off as well as the holder. Otherwise it would reappear beside the next
  // emote when the holder is activated again.
  if (UI_follow_worldObject* bubble = _currentBubble.get()) bubble->gameObject()->SetActive(false);
  if (platform::GameObject* holder = holder_.get()) holder->SetActive(false);
  isShowing = false;
}

void EmoteController::HideBubble() {
  Park();
  // Without this the old timer would hide the next emote: a 5 s emote replaced after 3 s would
  // start hiding its successor 2 s later.
  StopCoroutine(emoteRoutine);
}

void EmoteController::ShowEmote(platform::Transform* followed, Emote emoteType, float emoteDuration) {
  if (isNoEmote) return;
  // Has to run before _currentBubble changes, because it hides whichever bubble that field names.
  if (shownOnce_) HideBubble();
  if (emoteType >= Emote::Alert && emoteType <= Emote::Save) {
    _currentEmote = emoteType;
    _currentBubble = BubbleFor(emoteType);
  } else {  // the previous bubble serves again
    platform::Log::Warning("Emote " + std::to_string(static_cast<int>(emoteType)) + " is not an emote");
  }
  shownOnce_ = true;
  target = followed;
  duration = emoteDuration;
  isShowing = true;
  UI_follow_worldObject* bubble = _currentBubble.get();
  // Cleared first, so a bubble without an animator does not keep the previous bubble's one.
  _animator = nullptr;
  if (platform::GameObject* holder = holder_.get()) {
    // Animals are renamed after they are made (species, side): the holder follows.
    holder->name = HolderName();
    holder->SetActive(true);
  }
  if (bubble) {
    bubble->Obj = followed;
    platform::Transform* t = bubble->transform();
    if (t->childCount() > 0) _animator = t->GetChild(0)->gameObject()->GetComponent<platform::Animator>();
    bubble->gameObject()->SetActive(true);
    // A bubble hidden by its "hide" animation keeps that pose: pop it in again.
    if (_animator) _animator->Play("Bubble");
  }
  // -99 keeps the bubble up until it is hidden or replaced (an animal waiting for rescue).
  if (emoteDuration != kUntilHidden) emoteRoutine = StartCoroutine(ShowRoutine(emoteDuration));
}

void EmoteController::HideEmote() {
  // Goes at once, without the "hide" animation that a timed emote plays.
  if (isShowing) HideBubble();
}

// The bubble stays active for showFor plus kHideTime, so a 5 s emote is gone after about 6 s. It
// ends with Park, not HideBubble, and so does not stop the coroutine it is running in.
platform::Coroutine EmoteController::ShowRoutine(float showFor) {
  co_await platform::WaitForSeconds{showFor};
  if (platform::Animator* animator = _animator.get()) animator->SetTrigger("hide");
  co_await platform::WaitForSeconds{kHideTime};
  Park();
}

const char* EmoteController::EmoteName(Emote e) {
  switch (e) {
    case Emote::Alert: return "Alert";
    case Emote::Heart: return "Heart";
    case Emote::Growth: return "Growth";
    case Emote::Mate: return "Mate";
    case Emote::Born: return "Born";
    case Emote::Get: return "Get";
    case Emote::Save: return "Save";
  }
  return "Alert";
}

void EmoteController::WriteState(platform::Json& out) const {
  out["isNoEmote"] = isNoEmote;
  out["isShowing"] = isShowing;
  // Null until the first emote, since the field's initial Alert would otherwise read as one that
  // was shown.
  out["_currentEmote"] = shownOnce_ ? platform::Json(EmoteName(_currentEmote)) : platform::Json(nullptr);
  out["_currentBubble"] = platform::PathOf(_currentBubble.get());
  out["target"] = platform::PathOf(target.get());
  out["duration"] = duration;
  out["_ui"] = platform::PathOf(_ui.get());
}

}  // namespace game
