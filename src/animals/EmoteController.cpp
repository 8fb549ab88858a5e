#include "animals/EmoteController.h"

#include <string>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Snapshot.h"

namespace game {

void EmoteController::ShowEmote(platform::Transform* followed, Emote emoteType, float emoteDuration) {
  if (isNoEmote) return;
  HideEmote();
  if (emoteType >= Emote::Alert && emoteType <= Emote::Save)
    _currentEmote = emoteType;
  else  // the previous bubble serves again
    platform::Log::Warning("Emote " + std::to_string(static_cast<int>(emoteType)) + " is not an emote");
  target = followed;
  duration = emoteDuration;
  isShowing = true;
  shownOnce_ = true;
  // -99 keeps the bubble up until it is hidden (an animal waiting for rescue).
  if (emoteDuration != kUntilHidden) emoteRoutine = StartCoroutine(ShowRoutine(emoteDuration));
}

void EmoteController::HideEmote() {
  if (!isShowing) return;
  isShowing = false;
  StopCoroutine(emoteRoutine);
}

platform::Coroutine EmoteController::ShowRoutine(float showFor) {
  co_await platform::WaitForSeconds{showFor};
  // The bubble plays its hide animation for a second before it goes.
  co_await platform::WaitForSeconds{1.0f};
  isShowing = false;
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
  out["_currentEmote"] = shownOnce_ ? platform::Json(EmoteName(_currentEmote)) : platform::Json(nullptr);
  out["target"] = platform::PathOf(target.get());
  out["duration"] = duration;
}

}  // namespace game
