/*
 * Turns triangles and quads into one vertex list plus batches that each cover a run of it. Every
 * shape goes through AddTriangle, which picks the batch and stamps the current edge; clip and edge
 * therefore affect only what is added after they are set.
 */
#include "platform/render/UIDrawList.h"

namespace platform {

// Only the last batch is considered, which preserves drawing order. Call it before adding
// vertices, since first is the current vertex count: after two quads, a new batch starts at 12.
UIBatch& UIDrawList::BatchFor(const Texture* texture, bool sdf) {
  if (batches.empty() || batches.back().texture != texture || batches.back().sdf != sdf ||
      batches.back().clip != clip_) {
    UIBatch b;
    b.texture = texture;
    b.sdf = sdf;
    b.first = static_cast<uint32_t>(vertices.size());
    b.clip = clip_;
    batches.push_back(b);
  }
  return batches.back();
}

void UIDrawList::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c, const Texture* texture,
                             bool sdf) {
  UIBatch& batch = BatchFor(texture, sdf);
  for (const UIVertex* v : {&a, &b, &c}) {
    vertices.push_back(*v);
    vertices.back().edge = edge_;
  }
  batch.count += 3;
}

void UIDrawList::AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& color, const Texture* texture,
                         bool sdf) {
  UIVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {p[i], uv[i], color, edge_};
  AddTriangle(v[0], v[1], v[2], texture, sdf);
  AddTriangle(v[0], v[2], v[3], texture, sdf);
}

void UIDrawList::AddQuad(const Vector2& p0, const Vector2& p1, const Vector2& uv0, const Vector2& uv1,
                         const Color& color, const Texture* texture, bool sdf) {
  const Vector2 p[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
  const Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  AddQuad(p, uv, color, texture, sdf);
}

}  // namespace platform
