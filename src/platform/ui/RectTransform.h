#pragma once
// Anchored rectangles of the UI canvas, in canvas units (the canvas is 1080 x 1920 units at
// its reference resolution, scaled to the screen). A rectangle's anchors are fractions of its
// parent rectangle; its pivot is a fraction of itself; `anchoredPosition` places the pivot
// relative to the anchors; `sizeDelta` is the size beyond the anchors' span. The object's
// Transform adds scale (x, y) and rotation about the view axis around the pivot.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class Canvas;

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // Anchors at both corners of the parent with the given margins (left, bottom, right, top).
  void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
  // Fixed size at an anchor point of the parent (pivot at the same point unless given).
  void Place(const Vector2& anchor, const Vector2& position, const Vector2& size);
  void Place(const Vector2& anchor, const Vector2& pivot, const Vector2& position, const Vector2& size);

  // ---- results of the last layout (the UI lays out in the input phase and before drawing) ----
  struct Layout {
    Rect local;                      // relative to the pivot, canvas units
    glm::mat3 toScreen{1.0f};        // local canvas units -> screen pixels
    glm::mat3 parentToScreen{1.0f};
    Rect parentRect;                 // the parent's local rect
    float alpha = 1.0f;              // canvas groups multiplied
    bool interactable = true;
    bool blocksRaycasts = true;
    Vector4 clip{0.0f, 0.0f, -1.0f, -1.0f};  // screen-pixel clip, x1 < x0: none
    bool valid = false;              // laid out in a live canvas
  };
  const Layout& layout() const { return layout_; }
  Rect rect() const { return layout_.local; }
  // Pivot in screen pixels (z = 0).
  Vector3 position() const;
  // Moves the pivot to a screen point (z ignored), keeping the anchors.
  void position(const Vector3& screenPoint);
  // Axis-aligned screen bounds, pixels.
  Rect screenRect() const;
  Vector2 screenCenter() const { return screenRect().center(); }
  bool ContainsScreenPoint(const Vector2& p) const;
  // A screen point in local canvas units (relative to the pivot).
  Vector2 ScreenToLocal(const Vector2& p) const;
  Canvas* canvas() const;

  void WriteState(Json& out) const override;

 private:
  friend class UISystem;
  Layout layout_;
};

}  // namespace platform
