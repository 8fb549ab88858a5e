/*
 * Shows a power figure in a bubble that the base class keeps over its island. SetPowerPanel stores
 * and shows a figure at once; IncreaseOvertime runs a coroutine that calls it once a frame until
 * the change is used up. Visibility goes through the animator when there is a usable one and
 * through the object's active flag otherwise.
 */
#include "interface/UI_PowerPanel.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace game {

void UI_PowerPanel::Awake() {
  if (!_animator && transform()->childCount() > 0)
    _animator = transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>();
}

void UI_PowerPanel::SetPowerPanel(int value) {
  power = value;
  if (powerText) powerText->text = std::to_string(value);
}

void UI_PowerPanel::SetPanelColor(const platform::Color& color) {
  if (panelImage) panelImage->color = color;
}

void UI_PowerPanel::Show(bool show) {
  if (show) {
    gameObject()->SetActive(true);
    if (_animator) _animator->Play("Bubble");
  } else if (_animator && _animator->isActiveAndEnabled()) {
    // The object stays active on this path; only the branch below deactivates it.
    _animator->SetTrigger("hide");
  } else {
    gameObject()->SetActive(false);
  }
}

void UI_PowerPanel::IncreaseOvertime(float from, float valueChange) {
  if (_animator) _animator->Play("BubbleStill", 0, 0.0f);
  // An inactive or disabled panel starts no count, so its figure stays as it was.
  if (isActiveAndEnabled()) StartCoroutine(CountUp(from, valueChange));
}

platform::Coroutine UI_PowerPanel::CountUp(float from, float valueChange) {
  // Steps of frame time x change, so any change takes about a second; the last step may pass
  // the end value and stays shown.
  float current = 0.0f;
  while (current < valueChange) {
    current += platform::Time::deltaTime() * valueChange;
    // The cast drops the fraction: from 40 with a change of 20 and frames of 0.02 s, each step
    // adds 0.4, so the panel shows 40, 40, 41.
    SetPowerPanel(static_cast<int>(from + current));
    co_await platform::NextFrame{};
  }
}

void UI_PowerPanel::WriteState(platform::Json& out) const {
  WriteFollowState(out);
  out["powerText"] = platform::PathOf(powerText.get());
  out["worldCamera"] = platform::PathOf(mCamera.get());
  out["isEnemy"] = isEnemy;
  out["power"] = power;
}

}  // namespace game
