#pragma once
// A TrueType font baked once into a signed-distance atlas (48 px glyphs), so one texture draws
// crisp text at every size from about 20 to 120 px. Measuring and layout work headless: they
// only need the font file, not a GL context.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Types.h"
#include "platform/render/Texture.h"

namespace platform {

struct Glyph {
  float advance = 0.0f;            // at the bake size, pixels
  Vector2 offset{0.0f};            // quad's bottom-left relative to the pen on the baseline (y up)
  Vector2 size{0.0f};              // quad size at the bake size (the distance-field padding included)
  Vector2 uv0{0.0f}, uv1{0.0f};    // atlas corners (uv0 at bottom-left of the quad)
  bool visible = false;
};

class Font {
 public:
  // nullptr with a message in `error` when the file cannot be read or is not a TrueType font.
  static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
  // The game's font (assets/fonts), loaded once; nullptr (with one logged error) if missing.
  static std::shared_ptr<Font> Default();

  float bakeSize() const { return bakeSize_; }
  // Per pixel of font size.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  const Glyph& GetGlyph(uint32_t codepoint) const;
  float Kerning(uint32_t a, uint32_t b) const;  // per pixel of font size
  const TexturePtr& atlas() const { return atlas_; }
  const std::string& path() const { return path_; }

 private:
  Font() = default;
  std::string path_;
  std::vector<unsigned char> data_;
  std::shared_ptr<void> info_;  // stbtt_fontinfo
  float bakeSize_ = 48.0f;
  float scale_ = 1.0f;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  mutable std::unordered_map<uint64_t, float> kerning_;
  TexturePtr atlas_;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
  float fontSize = 40.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;
  Color color{1.0f};
  bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
  Vector2 p0, p1;  // quad corners relative to the box's bottom-left, in the box's units
  Vector2 uv0, uv1;
  Color color;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  Vector2 size{0.0f};  // width of the widest line, total height
  int lineCount = 0;
};

// Lays `text` into a box of `boxSize` (wrapping at its width when `wrap`), aligned as asked.
// With `richText`, <color=#RRGGBB> / <color=#RRGGBBAA> ... </color> change the colour and are not
// drawn; a malformed tag is drawn as plain text.
TextLayoutResult LayoutText(const Font& font, const std::string& text, const TextSettings& settings,
                            const Vector2& boxSize);
// Size the text takes without a box (no wrapping), or wrapped at `maxWidth` when > 0.
Vector2 MeasureText(const Font& font, const std::string& text, float fontSize, float maxWidth = 0.0f,
                    bool richText = true);
// The text without its rich-text tags.
std::string StripRichText(const std::string& text);

}  // namespace platform
