#pragma once
// Pointer events the UI delivers. A press goes to the topmost raycast target under the pointer;
// the first component on it or above it (up to the canvas) that is a PointerHandler receives
// the press, the drag and the release. A click is a release over the pressed element.
#include "platform/core/Event.h"
#include "platform/core/Types.h"

namespace platform {

struct PointerEventData {
  Vector2 position{0.0f};       // screen pixels
  Vector2 pressPosition{0.0f};
  Vector2 delta{0.0f};          // since the last event
  bool dragging = false;        // moved past the drag threshold
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  // A handler that ignores drags passes them to the next handler above it (a button inside a
  // scroll view lets the view scroll).
  virtual bool handlesDrag() const { return false; }
};

}  // namespace platform
