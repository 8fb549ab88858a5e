#pragma once
// Level of detail: each level lists renderers and the smallest relative screen height (0..1 of
// the screen) at which it still shows. The biggest level whose threshold the object passes is
// drawn; below the last threshold nothing is. With the group switched off, every listed
// renderer draws.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Renderer.h"

namespace platform {

struct LOD {
  float screenRelativeTransitionHeight = 0.0f;
  std::vector<Ref<Renderer>> renderers;
};

class LODGroup : public Component {
 public:
  std::vector<LOD> lods;
  float size = 1.0f;  // world size of the object, for the screen height
  // -1: chosen by screen height; otherwise that level is always drawn.
  void ForceLOD(int index) { forced_ = index; }
  int forcedLOD() const { return forced_; }
  // Level picked in the last frame (-1: none drawn).
  int currentLOD = -1;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int forced_ = -1;
  friend class RenderSystem;
  ListSlot renderSlot_;  // in the render system's list
};

}  // namespace platform
