#pragma once
// Drawn UI elements: images and texts. A graphic with `raycastTarget` catches presses over its
// rectangle (the topmost one wins).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color{1.0f};
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Colour multiplier applied by a button's transition.
  Color tint{1.0f};
  virtual void Draw(UIDrawList& list, const RectTransform::Layout& layout) const = 0;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpritePtr sprite;  // nullptr: a plain rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;   // 0..1
  bool fillClockwise = true; // radial
  int fillOrigin = 0;        // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top
  bool preserveAspect = false;

  void Draw(UIDrawList& list, const RectTransform::Layout& layout) const override;
  void WriteState(Json& out) const override;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  std::shared_ptr<Font> font;  // nullptr: the game's font
  float fontSize = 48.0f;      // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 0.0f;   // 0..0.3 of the glyph's distance range
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 shadowOffset{0.0f, -4.0f};  // canvas units

  const Font* resolvedFont() const;
  // Size the text would take unwrapped (width) and wrapped in its rectangle (height).
  float preferredWidth() const;
  float preferredHeight() const;

  void Draw(UIDrawList& list, const RectTransform::Layout& layout) const override;
  void WriteState(Json& out) const override;

 private:
  // The last layout and what it was made from: a text drawn unchanged is not laid out again.
  struct Laid {
    std::string text;
    const Font* font = nullptr;
    TextSettings settings;
    Vector2 box{-1.0f};
    TextLayoutResult result;
  };
  mutable Laid laid_;
};

}  // namespace platform
