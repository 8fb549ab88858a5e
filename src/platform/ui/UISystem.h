#pragma once
// The UI's place in the frame: in the input phase it lays the canvases out and routes the
// primary pointer (topmost UI target first, the game otherwise); before drawing it lays them out
// again and hands the render system the triangles to draw over the picture.
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Types.h"
#include "platform/ui/Pointer.h"

namespace platform {

class Canvas;
class Graphic;
class RectTransform;
class UIDrawList;

class UISystem : public RuntimeSystem {
 public:
  UISystem();
  ~UISystem() override;
  static UISystem* Get();
  static UISystem* Find();

  void Input() override;
  void Render() override;

  void Add(Canvas* c);
  void Remove(Canvas* c);

  // Lays every canvas out now (also done twice per frame).
  void LayoutAll();
  // The topmost raycast graphic under a screen point, or nullptr.
  Graphic* Raycast(const Vector2& screen);
  // True when a screen point is over a UI target.
  bool IsPointerOverUI(const Vector2& screen) { return Raycast(screen) != nullptr; }
  void Draw(UIDrawList& list);

  float dragThreshold = 10.0f;  // pixels

 private:
  struct Entry {
    Graphic* graphic;
    RectTransform* rect;
  };
  void LayoutCanvas(Canvas* canvas);
  void ReleasePointer(const Vector2& pos);
  std::vector<Canvas*> SortedCanvases() const;

  std::vector<Canvas*> canvases_;
  std::vector<Entry> drawOrder_;  // from the last layout, bottom to top
  Ref<Component> pressed_;        // the component that took the press
  Ref<Component> dragTarget_;
  PointerEventData pointer_;
};

}  // namespace platform
