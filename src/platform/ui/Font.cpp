/*
 * Turns a TrueType file into a distance-field atlas with glyph metrics, and lays text out with it.
 * Load bakes a fixed set of characters; kerning is read from the font data on demand and cached.
 * Layout and measuring share one path: ParseRuns splits text into coloured characters and
 * BreakLines cuts them into lines, so both break in the same places for the same settings.
 * Advances and bitmap sizes are in bake pixels, while ascent, descent, line gap and kerning are
 * fractions of the font size.
 */
#include "platform/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "platform/core/AssetFolder.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// The field falls by about 21.3 per pixel: from 128 on the outline to 0 where the 6-pixel padding
// ends.
constexpr float kDistScale = 128.0f / kPadding;

// Decodes one UTF-8 sequence at `i`; invalid bytes read as themselves.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the string is read as one byte, which keeps the reads below
  // in range and still advances `i`.
  if (extra == 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return c;
  }
  // The mask drops the length bits of the lead byte. E2 82 AC: 0xE2 & 0x0F = 2, then 0x82, then
  // 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// Takes RRGGBB or RRGGBBAA; six digits leave alpha at 255. `out` is written only on success.
bool ParseHexColor(const std::string& hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < hex.size() / 2; ++k) {
    std::string byte = hex.substr(k * 2, 2);
    // Checked first because stoul accepts signs and leading spaces, and throws when it finds no
    // digit.
    if (!std::isxdigit(static_cast<unsigned char>(byte[0])) || !std::isxdigit(static_cast<unsigned char>(byte[1])))
      return false;
    v[k] = static_cast<unsigned>(std::stoul(byte, nullptr, 16));
  }
  out = Color{v[0], v[1], v[2], v[3]} / 255.0f;
  return true;
}

struct Run {
  uint32_t cp;
  Color color;
};

// Splits rich text into characters with their colours.
std::vector<Run> ParseRuns(const std::string& text, const Color& base, bool rich) {
  std::vector<Run> runs;
  // The base colour at the bottom is never popped, so back() stays valid with surplus closing
  // tags.
  std::vector<Color> stack{base};
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        Color c;
        if (tag.rfind("color=#", 0) == 0 && ParseHexColor(tag.substr(7), c)) {
          // Multiplied so that fading the base colour fades tagged text too: alpha 0x80 on a base
          // of 0.5 gives about 0.25.
          c.a *= base.a;
          stack.push_back(c);
          i = close + 1;
          continue;
        }
        if (tag == "/color") {
          if (stack.size() > 1) stack.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    // A tag that was not recognised ends up here and is shown as plain text, starting with its
    // '<'.
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\r') continue;  // CR LF line ends: the LF breaks the line
    runs.push_back({cp, stack.back()});
  }
  return runs;
}

// A half-open range. The newline or space at which a line breaks belongs to neither neighbour.
struct Line {
  size_t begin, end;  // run indices
  float width;
};

// Greedy, in one pass: when a character would pass maxWidth, the line is cut at its last space, or
// before the character if there is none to use. With advances of 10, no kerning and maxWidth 50,
// "ab cdef" overflows at 'e': "ab" is pushed with width 20, "cd" moves down as 20, and the last
// line ends at 40. A maxWidth of 0 or less leaves only newlines as breaks.
std::vector<Line> BreakLines(const Font& font, const std::vector<Run>& runs, float fontSize, float maxWidth) {
  std::vector<Line> lines;
  size_t lineStart = 0, lastSpace = std::string::npos;
  float width = 0.0f, widthAtSpace = 0.0f;
  for (size_t i = 0; i < runs.size(); ++i) {
    uint32_t cp = runs[i].cp;
    if (cp == '\n') {
      lines.push_back({lineStart, i, width});
      lineStart = i + 1;
      width = 0.0f;
      lastSpace = std::string::npos;
      continue;
    }
    float adv = font.GetGlyph(cp).advance / font.bakeSize() * fontSize;
    // The first character of a line has no kerning, as in LayoutText.
    if (i > lineStart) adv += font.Kerning(runs[i - 1].cp, cp) * fontSize;
    if (cp == ' ') {
      lastSpace = i;
      // Taken before the space's advance is added, since a cut here ends the line ahead of the
      // space.
      widthAtSpace = width;
    }
    // Spaces may hang over the edge without breaking. i > lineStart leaves at least one character
    // on each wrapped line, so a box narrower than a glyph still makes progress.
    if (maxWidth > 0.0f && width + adv > maxWidth && i > lineStart && cp != ' ') {
      if (lastSpace != std::string::npos && lastSpace > lineStart) {
        lines.push_back({lineStart, lastSpace, widthAtSpace});
        lineStart = lastSpace + 1;
        // Recompute the width of what moved to the new line.
        width = 0.0f;
        for (size_t k = lineStart; k < i; ++k) {
          width += font.GetGlyph(runs[k].cp).advance / font.bakeSize() * fontSize;
          if (k > lineStart) width += font.Kerning(runs[k - 1].cp, runs[k].cp) * fontSize;
        }
        // The previous character counts for kerning only if it moved down too; after a break right
        // before `cp` it did not.
        adv = font.GetGlyph(cp).advance / font.bakeSize() * fontSize + (i > lineStart ? font.Kerning(runs[i - 1].cp, cp) * fontSize : 0.0f);
        // The word that moved down may fill the new line on its own: cut it here as well.
        if (width + adv > maxWidth && i > lineStart) {
          lines.push_back({lineStart, i, width});
          lineStart = i;
          width = 0.0f;
          adv = font.GetGlyph(cp).advance / font.bakeSize() * fontSize;
        }
      } else {
        lines.push_back({lineStart, i, width});
        lineStart = i;
        width = 0.0f;
        adv = font.GetGlyph(cp).advance / font.bakeSize() * fontSize;
      }
      // What moved down holds no space, so the new line has no break point yet.
      lastSpace = std::string::npos;
    }
    width += adv;
  }
  // Pushed even when empty: "" gives one line and "a\n" two, and the height counts them.
  lines.push_back({lineStart, runs.size(), width});
  // Trailing spaces do not count for alignment.
  for (Line& l : lines) {
    size_t e = l.end;
    while (e > l.begin && runs[e - 1].cp == ' ') {
      l.width -= font.GetGlyph(' ').advance / font.bakeSize() * fontSize;
      --e;
    }
  }
  return lines;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  // A regular file with a cap: a FIFO or a device in an edited asset folder must not hang the
  // game or fill its memory. Fonts are a few hundred KiB.
  constexpr size_t kMaxFontBytes = 32u << 20;
  std::string bytes, why;
  if (!ReadRegularFile(path, kMaxFontBytes, bytes, why)) {
    error = "cannot read the font file \"" + path + "\" (" + why + ")";
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  // stb keeps a pointer into these bytes instead of copying them, so data_ must stay unchanged as
  // long as info_ is used; Kerning() still reads through it after loading.
  font->data_.assign(bytes.begin(), bytes.end());
  auto info = std::make_shared<stbtt_fontinfo>();
  // stb trusts its input: check the TrueType signature before handing it the bytes.
  const auto& d = font->data_;
  const bool signature = d.size() >= 12 && ((d[0] == 0 && d[1] == 1 && d[2] == 0 && d[3] == 0) ||
                                            (d[0] == 't' && d[1] == 'r' && d[2] == 'u' && d[3] == 'e'));
  // -1 sends a wrong signature to the same error exit as a font that stb rejects.
  const int offset = signature ? stbtt_GetFontOffsetForIndex(font->data_.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(info.get(), font->data_.data(), offset)) {
    error = "\"" + path + "\" is not a TrueType font";
    return nullptr;
  }
  font->info_ = info;
  font->scale_ = stbtt_ScaleForPixelHeight(info.get(), font->bakeSize_);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
  // Font units to fractions of the font size: 800 units at scale 0.05 are 40 pixels, which at a
  // bake size of 50 is 0.8.
  const float perPixel = font->scale_ / font->bakeSize_;
  font->ascent_ = static_cast<float>(ascent) * perPixel;
  font->descent_ = static_cast<float>(descent) * perPixel;
  font->lineGap_ = static_cast<float>(gap) * perPixel;

  // Bake printable ASCII and Latin-1 into distance fields, then pack them.
  std::vector<uint32_t> codepoints;
  for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) codepoints.push_back(c);
  // Ellipsis, bullet, curly quotes and dashes. Characters outside these three sets are drawn as
  // '?' (see GetGlyph).
  for (uint32_t c : {0x2026u, 0x2022u, 0x2019u, 0x201Cu, 0x201Du, 0x2013u, 0x2014u}) codepoints.push_back(c);
  struct Baked {
    uint32_t cp;
    unsigned char* bitmap;
    int w, h, xoff, yoff;
  };
  std::vector<Baked> baked;
  std::vector<stbrp_rect> rects;
  for (uint32_t cp : codepoints) {
    int glyphIndex = stbtt_FindGlyphIndex(info.get(), static_cast<int>(cp));
    // Index 0 means the font lacks the character; leaving it out of glyphs_ lets GetGlyph fall
    // back. The space is kept regardless.
    if (glyphIndex == 0 && cp != ' ') continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info.get(), glyphIndex, &adv, &lsb);
    Glyph g;
    g.advance = static_cast<float>(adv) * font->scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bmp = stbtt_GetGlyphSDF(info.get(), font->scale_, glyphIndex, kPadding, kOnEdge, kDistScale, &w, &h, &xoff, &yoff);
    // Stored before the bitmap check: a blank glyph has no bitmap but still needs its advance.
    font->glyphs_[cp] = g;
    if (!bmp) continue;
    baked.push_back({cp, bmp, w, h, xoff, yoff});
    stbrp_rect r{};
    r.id = static_cast<int>(baked.size() - 1);
    // The spare column and row keep texture filtering from picking up the neighbouring glyph.
    r.w = w + 1;
    r.h = h + 1;
    rects.push_back(r);
  }
  int atlasW = 512, atlasH = 256;
  bool packed = false;
  std::vector<stbrp_node> nodes;
  // The width stays fixed and the height doubles from 256 up to 4096, so there are at most five
  // attempts, each packing all the rectangles afresh.
  while (!packed && atlasH <= 4096) {
    nodes.assign(static_cast<size_t>(atlasW), stbrp_node{});
    stbrp_context ctx;
    stbrp_init_target(&ctx, atlasW, atlasH, nodes.data(), static_cast<int>(nodes.size()));
    packed = stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
    if (!packed) atlasH *= 2;
  }
  if (!packed) {
    // stb allocated the bitmaps; they are freed here on failure, or one by one after copying.
    for (Baked& b : baked) stbtt_FreeSDF(b.bitmap, nullptr);
    error = "the glyphs of \"" + path + "\" do not fit the atlas";
    return nullptr;
  }
  font->atlas_ = std::make_shared<Texture>(atlasW, atlasH);
  font->atlas_->name = "font atlas";
  auto& px = font->atlas_->pixels();
  // RGB is white everywhere and alpha alone carries the distance.
  for (size_t k = 0; k < px.size(); k += 4) px[k] = px[k + 1] = px[k + 2] = 255;
  for (const stbrp_rect& r : rects) {
    Baked& b = baked[static_cast<size_t>(r.id)];
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x)
        px[(static_cast<size_t>(r.y + y) * static_cast<size_t>(atlasW) + static_cast<size_t>(r.x + x)) * 4 + 3] =
            b.bitmap[y * b.w + x];
    Glyph& g = font->glyphs_[b.cp];
    g.visible = true;
    g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
    // stb's offsets are y-down from the baseline to the bitmap's top.
    g.offset = {static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.h)};
    const float aw = static_cast<float>(atlasW), ah = static_cast<float>(atlasH);
    // Rows run downwards in the atlas but y runs up in the layout, so uv0, paired with the lower
    // corner p0, takes the bitmap's last row. With yoff -30 and height 32, that corner lies 2
    // pixels below the baseline.
    g.uv0 = {static_cast<float>(r.x) / aw, static_cast<float>(r.y + b.h) / ah};
    g.uv1 = {static_cast<float>(r.x + b.w) / aw, static_cast<float>(r.y) / ah};
    stbtt_FreeSDF(b.bitmap, nullptr);
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  // Set before loading, so a failure is logged once and later calls return null without another
  // attempt.
  if (!tried) {
    tried = true;
    std::string error;
    font = Load(AssetFolder() + "/fonts/Comfortaa-Bold.ttf", error);
    if (!font) Log::Error("no UI font: " + error);
  }
  return font;
}

// Falls back to '?' and, in a font without one, to a default Glyph, so callers need no check.
const Glyph& Font::GetGlyph(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  static const Glyph kNone;
  auto q = glyphs_.find('?');
  return q != glyphs_.end() ? q->second : kNone;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
  // The order of the pair is part of the key, as "AV" and "VA" can kern differently.
  const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  auto* info = static_cast<stbtt_fontinfo*>(info_.get());
  float k = static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b))) *
            scale_ / bakeSize_;
  // Pairs without kerning are cached as 0, which saves searching the font tables again.
  kerning_.emplace(key, k);
  return k;
}

TextLayoutResult LayoutText(const Font& font, const std::string& text, const TextSettings& s, const Vector2& box) {
  TextLayoutResult out;
  std::vector<Run> runs = ParseRuns(text, s.color, s.richText);
  std::vector<Line> lines = BreakLines(font, runs, s.fontSize, s.wrap ? box.x : 0.0f);
  const float lineH = font.lineHeight() * s.fontSize * s.lineSpacing;
  const float totalH = lineH * static_cast<float>(lines.size());
  out.lineCount = static_cast<int>(lines.size());
  for (const Line& l : lines) out.size.x = std::max(out.size.x, l.width);
  out.size.y = totalH;
  // Alignments count row by row from the top left: 5 gives column 2 and row 1, right-aligned at
  // mid-height.
  const int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  // Top of the text block, measured from the box's bottom.
  float top = row == 0 ? box.y : row == 1 ? (box.y + totalH) * 0.5f : totalH;
  // Brings bake pixels to the requested size. Kerning is multiplied by fontSize alone because it
  // is already a fraction of it.
  const float k = s.fontSize / font.bakeSize();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = col == 0 ? 0.0f : col == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
    // Centre the glyphs' visual height in the line.
    float baseline = top - lineH * static_cast<float>(li) - (lineH + (font.ascent() + font.descent()) * s.fontSize) * 0.5f;
    for (size_t i = l.begin; i < l.end; ++i) {
      uint32_t cp = runs[i].cp;
      // Must follow the same rule as BreakLines, or l.width no longer fits the glyphs and centred
      // or right-aligned text shifts.
      if (i > l.begin) x += font.Kerning(runs[i - 1].cp, cp) * s.fontSize;
      const Glyph& g = font.GetGlyph(cp);
      if (g.visible) {
        LaidGlyph lg;
        lg.p0 = Vector2{x, baseline} + g.offset * k;
        lg.p1 = lg.p0 + g.size * k;
        lg.uv0 = g.uv0;
        lg.uv1 = g.uv1;
        lg.color = runs[i].color;
        out.glyphs.push_back(lg);
      }
      // Blank glyphs move the pen as well.
      x += g.advance * k;
    }
  }
  return out;
}

// The height assumes a line spacing of 1; LayoutText also multiplies by lineSpacing.
Vector2 MeasureText(const Font& font, const std::string& text, float fontSize, float maxWidth, bool richText) {
  std::vector<Run> runs = ParseRuns(text, Color{1.0f}, richText);
  std::vector<Line> lines = BreakLines(font, runs, fontSize, maxWidth);
  Vector2 size{0.0f, font.lineHeight() * fontSize * static_cast<float>(lines.size())};
  for (const Line& l : lines) size.x = std::max(size.x, l.width);
  return size;
}

// Uses the layout's own parser, so exactly the tags it would consume disappear; unknown tags stay,
// and carriage returns are dropped.
std::string StripRichText(const std::string& text) {
  std::string out;
  for (const Run& r : ParseRuns(text, Color{1.0f}, true)) {
    uint32_t cp = r.cp;
    // Back to UTF-8, with the length chosen by range: 0xE9 is below 0x800 and becomes C3 A9.
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) { out += static_cast<char>(0xE0 | (cp >> 12)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else { out += static_cast<char>(0xF0 | (cp >> 18)); out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
  }
  return out;
}

}  // namespace platform
