#pragma once
// The UI's place in the frame: in the input phase it lays the canvases out and routes the
// primary pointer (topmost UI target first, the game otherwise); before drawing it lays them out
// again and hands the render system the triangles to draw over the picture. A layout runs only
// when something that places a rectangle changed since the last one.
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Types.h"
#include "platform/ui/Pointer.h"

namespace platform {

class Canvas;
class CanvasGroup;
class Graphic;
class ScrollRect;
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

  // Brings every canvas's layout up to date: lays them out again when anything that places a
  // rectangle changed since the last layout (done in the input phase and before drawing).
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
  // What places a rectangle, as read at the last layout.
  struct Inputs {
    Vector2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale{1.0f};
    float alpha = 1.0f;
    bool interactable = true, blocksRaycasts = true, ignoreParentGroups = false, clipContent = false;
    bool operator==(const Inputs&) const = default;
  };
  struct Node {
    GameObject* object;
    RectTransform* rect;
    CanvasGroup* group;
    ScrollRect* scroll;
    Inputs inputs;
  };
  struct CanvasInputs {
    Canvas* canvas;
    float scale;
    Vector2 size;
    int sortingOrder;
    bool operator==(const CanvasInputs&) const = default;
  };
  bool LayoutChanged() const;
  static Inputs ReadInputs(const Node& node);
  void LayoutCanvas(Canvas* canvas);
  void ReleasePointer(const Vector2& pos);
  std::vector<Canvas*> SortedCanvases() const;

  std::vector<Canvas*> canvases_;
  std::vector<Entry> drawOrder_;  // from the last layout, bottom to top
  std::vector<Node> nodes_;       // every object the last layout visited
  std::vector<CanvasInputs> laidOut_;
  std::vector<Graphic*> scratch_;
  uint64_t structureAtLayout_ = 0;  // 0: never laid out
  Ref<Component> pressed_;        // the component that took the press
  Ref<Component> dragTarget_;
  PointerEventData pointer_;
};

}  // namespace platform
