#pragma once
// One emote at a time above an animal: which emote shows, over which object, and for how long.
// The bubbles themselves are HUD elements; without a HUD bubble the controller still keeps
// what is showing, so the game and its snapshot can read it.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace game {

class EmoteController : public platform::Component {
 public:
  enum class Emote { Alert = 0, Heart = 1, Growth = 2, Mate = 3, Born = 4, Get = 5, Save = 6 };

  bool isNoEmote = false;
  bool isShowing = false;
  Emote _currentEmote = Emote::Alert;
  platform::Ref<platform::Transform> target;  // the object the bubble keeps over
  float duration = 0.0f;                      // of the emote showing; kUntilHidden: until hidden
  platform::Coroutine emoteRoutine;

  static constexpr float kUntilHidden = -99.0f;

  // Shows `emoteType` over `target` for `duration` seconds (kUntilHidden: until hidden).
  void ShowEmote(platform::Transform* target, Emote emoteType, float duration);
  void HideEmote();

  void WriteState(platform::Json& out) const override;
  static const char* EmoteName(Emote e);

 private:
  platform::Coroutine ShowRoutine(float duration);
  bool shownOnce_ = false;
};

}  // namespace game
