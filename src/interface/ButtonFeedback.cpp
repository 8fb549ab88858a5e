/*
 * Plays the "Pressed" state on a click, with the animator set in advance or looked up at start,
 * first on the button itself and then among its children; without an animator or that state a
 * click does nothing.
 */
#include "interface/ButtonFeedback.h"

#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"

namespace game {

void ButtonFeedback::Start() {
  if (!_animator) _animator = GetComponent<platform::Animator>();
  if (!_animator) _animator = GetComponentInChildren<platform::Animator>();
}

void ButtonFeedback::OnClick() {
  if (_animator && _animator->HasState("Pressed")) _animator->Play("Pressed");
}

void ButtonFeedback::WriteState(platform::Json& out) const {
  out["_animator"] = platform::PathOf(_animator.get());
  out["_isMuteSFX"] = _isMuteSFX;
}

}  // namespace game
