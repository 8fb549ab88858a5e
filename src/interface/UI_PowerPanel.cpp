#include "interface/UI_PowerPanel.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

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
    _animator->SetTrigger("hide");
  } else {
    gameObject()->SetActive(false);
  }
}

void UI_PowerPanel::LateUpdate() {
  if (!Obj) return;
  if (!worldCamera) worldCamera = platform::Camera::main();
  platform::Camera* cam = worldCamera.get();
  if (!rect_) rect_ = gameObject()->GetComponent<platform::RectTransform>();
  platform::RectTransform* rect = rect_.get();
  if (!cam || !rect) return;
  const platform::Vector3 world = Obj->position() + platform::Vector3{0.0f, worldHeight, 0.0f};
  const platform::Vector3 screen = cam->WorldToScreenPoint(world);
  rect->position({screen.x, screen.y, 0.0f});
}

void UI_PowerPanel::WriteState(platform::Json& out) const {
  out["Obj"] = platform::PathOf(Obj.get());
  out["powerText"] = platform::PathOf(powerText.get());
  out["worldCamera"] = platform::PathOf(worldCamera.get());
  out["worldHeight"] = worldHeight;
  out["isEnemy"] = isEnemy;
  out["power"] = power;
}

}  // namespace game
