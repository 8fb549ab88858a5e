#pragma once
// A screen-space canvas: everything below it with a RectTransform is laid out in canvas units
// and drawn over the 3D picture. The scale from canvas units to pixels blends between matching
// the reference width and matching the reference height (`matchWidthOrHeight` 0 .. 1,
// geometric blend), so a portrait layout keeps its proportions on any screen.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws on top and takes presses first

  // Pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas size in canvas units for the current screen.
  Vector2 size() const;

  void OnEnable() override;
  void OnDisable() override;
};

// Fades and locks a subtree: alpha multiplies down the hierarchy; a group that is not
// interactable (or does not block raycasts) makes its subtree ignore presses.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace platform
