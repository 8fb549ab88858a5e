/*
 * Turns images and texts into quads and triangles on a UIDrawList. Both Draw methods work in the
 * element's local units and send the corners through layout.toScreen last, so the element's scale
 * and rotation reach the finished shapes. Colour is color times tint, with the layout's alpha
 * folded in. Text also keeps its last layout in laid_ and calls LayoutText again only when an
 * input to it has changed.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"

namespace platform {

namespace {
// The third component of 1 lets the matrix's translation act on the point.
Vector2 Apply(const glm::mat3& m, const Vector2& p) {
  Vector3 r = m * Vector3(p, 1.0f);
  return {r.x, r.y};
}

// A local-space rectangle drawn through the element's transform.
void AddLocalQuad(UIDrawList& list, const glm::mat3& m, const Vector2& p0, const Vector2& p1, const Vector2& uv0,
                  const Vector2& uv1, const Color& c, const Texture* tex, bool sdf = false) {
  const Vector2 p[4] = {Apply(m, p0), Apply(m, {p1.x, p0.y}), Apply(m, p1), Apply(m, {p0.x, p1.y})};
  const Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  list.AddQuad(p, uv, c, tex, sdf);
}
}  // namespace

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Image::Draw(UIDrawList& list, const RectTransform::Layout& layout) const {
  Color c = color * tint;
  c.a *= layout.alpha;
  if (c.a <= 0.001f) return;
  Rect r = layout.local;
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  // Shrinks the longer side and centres the rest. A square texture in a 200x100 rectangle has ta 1
  // and ra 2, so the width becomes 100 and x moves in by 50.
  if (preserveAspect && tex) {
    float ta = static_cast<float>(tex->width()) / static_cast<float>(tex->height());
    float ra = r.width / std::max(r.height, 1e-6f);
    if (ra > ta) {
      float w = r.height * ta;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / ta;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  // Texture v runs downwards: uv (0,1) is the bottom-left corner.
  const Vector2 uvBL{0.0f, 1.0f}, uvTR{1.0f, 0.0f};
  // Without a texture there are no borders to cut, so a sliced image falls through to the single
  // quad at the end.
  if (type == Type::Sliced && sprite && tex) {
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Border order is left, bottom, right, top, in texels.
    const Vector4 b = sprite->border;
    const float ppu = std::max(sprite->pixelsPerUnit, 1e-3f);
    // Borders in canvas units, shrunk together when the rectangle is too small for them.
    float l = b.x / ppu, bo = b.y / ppu, ri = b.z / ppu, t = b.w / ppu;
    // Borders of 30 and 30 in a width of 40 give sx = 0.667, so each becomes 20 and the middle
    // column has no width left.
    float sx = std::min(1.0f, r.width / std::max(l + ri, 1e-6f)), sy = std::min(1.0f, r.height / std::max(bo + t, 1e-6f));
    l *= sx; ri *= sx; bo *= sy; t *= sy;
    const float xs[4] = {r.x, r.x + l, r.x + r.width - ri, r.x + r.width};
    const float ys[4] = {r.y, r.y + bo, r.y + r.height - t, r.y + r.height};
    // The texture cuts use the unshrunk borders, so a corner that had to shrink is squeezed, not
    // cropped.
    const float us[4] = {0.0f, b.x / tw, 1.0f - b.z / tw, 1.0f};
    const float vs[4] = {1.0f, 1.0f - b.y / th, b.w / th, 0.0f};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Zero borders, or a middle used up by shrinking, leave empty cells.
        if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
        AddLocalQuad(list, layout.toScreen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                     {us[i + 1], vs[j + 1]}, c, tex);
      }
    return;
  }
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
      Vector2 p0 = r.min(), p1 = r.max(), uv0 = uvBL, uv1 = uvTR;
      const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
      // The origin side stays put and the opposite side moves. Position and uv are cut by the same
      // fraction, so the picture is revealed rather than squeezed: f = 0.25 on a width of 200
      // draws 50 units and the first quarter of the texture.
      if (fillOrigin == 0) {
        p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
        uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
      } else {
        p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
        uv0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
      }
      AddLocalQuad(list, layout.toScreen, p0, p1, uv0, uv1, c, tex);
      return;
    }
    // Radial: a fan from the centre, starting at the top, swept by the fill amount.
    const Vector2 centre = r.center();
    const Vector2 half = r.size() * 0.5f;
    // Point where a ray from the centre meets the rectangle's border; angle 0 is up and positive
    // angles go clockwise. The nearer of the two sides wins, and 1e9 rules out a side the ray runs
    // parallel to.
    auto edgePoint = [&](float angle) {
      Vector2 d{std::sin(angle), std::cos(angle)};
      float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                         std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
      return centre + d * t;
    };
    auto uvOf = [&](const Vector2& p) {
      return Vector2{(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height};
    };
    // A full turn takes 64 triangles and a quarter 16, so the angular step stays about the same at
    // larger fills; tiny fills still get two.
    const int steps = std::max(2, static_cast<int>(std::ceil(64.0f * f)));
    const float sweep = 6.2831853f * f * (fillClockwise ? 1.0f : -1.0f);
    Vector2 prev = edgePoint(0.0f);
    for (int i = 1; i <= steps; ++i) {
      Vector2 next = edgePoint(sweep * static_cast<float>(i) / static_cast<float>(steps));
      UIVertex a{Apply(layout.toScreen, centre), uvOf(centre), c};
      UIVertex b{Apply(layout.toScreen, prev), uvOf(prev), c};
      UIVertex d{Apply(layout.toScreen, next), uvOf(next), c};
      list.AddTriangle(a, b, d, tex);
      prev = next;
    }
    return;
  }
  AddLocalQuad(list, layout.toScreen, r.min(), r.max(), uvBL, uvTR, c, tex);
}

void Image::WriteState(Json& out) const {
  if (type == Type::Filled) out["fillAmount"] = fillAmount;
}

// The fallback is looked up once, on the first call that needs it, and a null result is kept too.
// The static pointer keeps the font alive behind the raw pointer returned.
const Font* Text::resolvedFont() const {
  if (font) return font.get();
  static std::shared_ptr<Font> def = Font::Default();
  return def.get();
}

float Text::preferredWidth() const {
  const Font* f = resolvedFont();
  return f ? MeasureText(*f, text, fontSize, 0.0f, richText).x : 0.0f;
}

// A width of 0 tells MeasureText not to wrap, which covers both wrap being off and a missing
// RectTransform.
float Text::preferredHeight() const {
  const Font* f = resolvedFont();
  if (!f) return 0.0f;
  auto* rt = rectTransform();
  float w = wrap && rt ? rt->rect().width : 0.0f;
  return MeasureText(*f, text, fontSize, w, richText).y;
}

void Text::Draw(UIDrawList& list, const RectTransform::Layout& layout) const {
  const Font* f = resolvedFont();
  if (!f || text.empty()) return;
  TextSettings s;
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.wrap = wrap;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  s.color = color * tint;
  s.color.a *= layout.alpha;
  const Rect& r = layout.local;
  // Colour is part of the settings because it is stored in each laid glyph, so a change of tint or
  // alpha also lays the text out again. The first draw always does, since the cached font starts
  // as null.
  if (laid_.font != f || laid_.box != r.size() || !(laid_.settings == s) || laid_.text != text) {
    laid_.result = LayoutText(*f, text, s, r.size());
    laid_.text = text;
    laid_.font = f;
    laid_.settings = s;
    laid_.box = r.size();
  }
  const TextLayoutResult& laid = laid_.result;
  const Texture* atlas = f->atlas().get();
  // Draws the whole text once. A lower edge accepts more of the distance field and so fattens the
  // glyphs: an outlineWidth of 0.2 gives 0.3. An override replaces the glyph's colour but is
  // multiplied by its alpha, so shadow and outline fade with the text.
  auto pass = [&](const Vector2& offset, float edge, const Color* override) {
    list.SetEdge(edge);
    for (const LaidGlyph& g : laid.glyphs) {
      Color c = override ? Color{override->r, override->g, override->b, override->a * g.color.a} : g.color;
      AddLocalQuad(list, layout.toScreen, r.min() + g.p0 + offset, r.min() + g.p1 + offset, g.uv0, g.uv1, c, atlas, true);
    }
  };
  // Back to front: shadow, outline, then the fill over both. The shadow takes the outline's width
  // as well, so it matches the outlined shape.
  if (shadowColor.a > 0.0f) pass(shadowOffset, 0.5f - outlineWidth, &shadowColor);
  if (outlineColor.a > 0.0f && outlineWidth > 0.0f) pass(Vector2{0.0f}, 0.5f - outlineWidth, &outlineColor);
  pass(Vector2{0.0f}, 0.5f, nullptr);
  // The edge is state on the list, so it goes back to the normal value for whatever is added next.
  list.SetEdge(0.5f);
}

void Text::WriteState(Json& out) const { out["text"] = text; }

}  // namespace platform
