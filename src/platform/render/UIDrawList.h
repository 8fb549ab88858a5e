#pragma once
// Screen-space triangles the UI draws over the 3D picture, in pixels from the bottom-left
// corner. Consecutive triangles with the same texture and mode form one batch (one draw call).
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/render/Texture.h"

namespace platform {

struct UIVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
  float edge = 0.5f;  // distance-field threshold of font glyphs; lower draws bolder (outlines)
};

struct UIBatch {
  const Texture* texture = nullptr;  // nullptr: plain colour
  bool sdf = false;                  // texture holds a signed-distance font atlas
  uint32_t first = 0, count = 0;     // vertices (triangles x 3)
  // Clip rectangle in pixels (x0, y0, x1, y1); x1 < x0 means none.
  Vector4 clip{0.0f, 0.0f, -1.0f, -1.0f};
};

class UIDrawList {
 public:
  void Clear() { vertices.clear(); batches.clear(); }
  void SetClip(const Vector4& clip) { clip_ = clip; }
  void ClearClip() { clip_ = Vector4{0.0f, 0.0f, -1.0f, -1.0f}; }
  // Threshold given to the vertices added from now on (see UIVertex::edge).
  void SetEdge(float edge) { edge_ = edge; }
  // Axis-aligned quad: corners p0 (bottom-left) .. p1 (top-right), uv0 at p0 .. uv1 at p1.
  void AddQuad(const Vector2& p0, const Vector2& p1, const Vector2& uv0, const Vector2& uv1,
               const Color& color, const Texture* texture, bool sdf = false);
  // Any quad: four corners counter-clockwise from bottom-left with their uvs.
  void AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& color, const Texture* texture, bool sdf = false);
  void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c, const Texture* texture, bool sdf = false);

  std::vector<UIVertex> vertices;
  std::vector<UIBatch> batches;

 private:
  UIBatch& BatchFor(const Texture* texture, bool sdf);
  Vector4 clip_{0.0f, 0.0f, -1.0f, -1.0f};
  float edge_ = 0.5f;
};

}  // namespace platform
