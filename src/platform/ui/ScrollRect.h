#pragma once
// A horizontal (or vertical) scroll view: dragging moves `content` inside the view's own
// rectangle, which clips it; released, it glides on and stops at the content's ends.
#include "platform/core/Component.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class ScrollRect : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  bool clipContent = true;

  // 0 = content's left (bottom) end in view, 1 = right (top) end.
  float horizontalNormalizedPosition() const;
  void horizontalNormalizedPosition(float value);
  Vector2 velocity{0.0f};  // canvas units per second

  void OnBeginDrag(const PointerEventData&) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData&) override;
  bool handlesDrag() const override { return true; }
  void LateUpdate() override;

 private:
  void Clamp();
  bool dragging_ = false;
};

}  // namespace platform
