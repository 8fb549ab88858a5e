/*
 * Rasterises speech-bubble pictures on the CPU from distance functions that are negative inside a
 * shape. A request first looks in a per-emote cache; on a miss, a pixel canvas takes the bubble
 * outline, then its white inside, then the icon, and becomes the texture of a new sprite. Each
 * fill turns distance into edge coverage and blends over what is there, so the order of fills
 * decides what stays visible. Distances combine simply: the minimum joins two shapes, while adding
 * or subtracting a constant shrinks or grows one.
 */
#include "content/ui/EmoteArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/look/Palette.h"

namespace content::ui {

using platform::Color;
using platform::Vector2;
using E = game::EmoteController::Emote;

namespace {

namespace p = look::palette;
const Color kHotPink = look::Rgb(255, 60, 140);
const Color kLifebuoyBand = look::Rgb(255, 255, 255);
const Color kEggShell = look::Rgb(255, 240, 205);

// The bubble's round body: centre and radius, canvas units from the picture's bottom left.
constexpr Vector2 kCentre{kEmoteArtWidth * 0.5f, 80.0f};
// Reaches from 2 to 110 across the 112-unit width and up to 134 of 136, which leaves two units for
// the soft edge. A larger radius needs a larger picture.
constexpr float kRimRadius = 54.0f;
constexpr float kRimWidth = 5.5f;

using Distance = std::function<float(Vector2)>;  // signed, canvas units, negative inside

float Circle(Vector2 q, float r) { return glm::length(q) - r; }

// Projects `q` onto the segment and clamps to its ends, which rounds them. `a` and `b` must
// differ, because the squared segment length is a divisor.
float Capsule(Vector2 q, Vector2 a, Vector2 b, float r) {
  const Vector2 pa = q - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Takes the distance to the nearest edge and signs it by whether `q` lies on the inner side of all
// three. `s` cancels the winding, so corners may come in either order: the bubble's pointer runs
// clockwise, the growth arrow's head counter-clockwise.
float Triangle(Vector2 q, Vector2 p0, Vector2 p1, Vector2 p2) {
  const Vector2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const Vector2 v0 = q - p0, v1 = q - p1, v2 = q - p2;
  const Vector2 q0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  const Vector2 q1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  const Vector2 q2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  const float s = (e0.x * e2.y - e0.y * e2.x) < 0.0f ? -1.0f : 1.0f;
  const float d = std::min({glm::dot(q0, q0), glm::dot(q1, q1), glm::dot(q2, q2)});
  const float side = std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x),
                               s * (v2.x * e2.y - v2.y * e2.x)});
  return -std::sqrt(d) * (side < 0.0f ? -1.0f : 1.0f);
}

// Outside, the length of the positive excess counts; inside, the nearer side does. With `half`
// {11, 17}, the point (14, 0) gives 3 and the centre gives -11.
float Box(Vector2 q, Vector2 half) {
  const Vector2 d = glm::abs(q) - half;
  return glm::length(glm::max(d, Vector2{0.0f})) + std::min(std::max(d.x, d.y), 0.0f);
}

// A heart `size` across centred on `at`, turned by `degrees`.
float Heart(Vector2 q, Vector2 at, float size, float degrees = 0.0f) {
  // Turning the sample point backwards turns the heart counter-clockwise for positive `degrees`.
  const float a = glm::radians(-degrees), c = std::cos(a), s = std::sin(a);
  Vector2 d = q - at;
  d = {c * d.x - s * d.y, s * d.x + c * d.y};
  const float half = size * 0.5f;
  // Works in units of half the size with `v` pointing down, so the tip lies at positive `v`.
  const float u = d.x / half, v = 0.1f - d.y / half;
  const float c1 = std::hypot(u + 0.42f, v + 0.2f) - 0.46f;
  const float c2 = std::hypot(u - 0.42f, v + 0.2f) - 0.46f;
  // The sloping sides form a wedge, cut off level with the lobe centres so that it does not fill
  // the notch between them.
  const float tip = std::max(std::abs(u) * 0.78f + v * 0.63f - 0.55f, -v - 0.2f);
  // Scaling back to canvas units keeps the edge softness and the 4-unit gap in Mate independent of
  // the heart's size.
  return std::min({c1, c2, tip}) * half;
}

// Back-to-front painting of antialiased shapes into premultiplied colour.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Color{0.0f}) {}

  void Fill(const Distance& shape, const Color& color) {
    Fill(shape, [&](Vector2) { return color; });
  }
  // Coverage is 1 from 0.75 units inside the edge, 0.5 on it and 0 from 0.75 outside. `colorAt`
  // runs just for pixels with some coverage.
  void Fill(const Distance& shape, const std::function<Color(Vector2)>& colorAt) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Vector2 at = Point(x, y);
        // A pixel and a half of soft edge: the picture is drawn at half size on small screens.
        const float cover = std::clamp(0.5f - shape(at) / 1.5f, 0.0f, 1.0f);
        if (cover <= 0.0f) continue;
        const Color c = colorAt(at);
        const float a = c.a * cover;
        Color& dst = px_[static_cast<size_t>(y * w_ + x)];
        // Source-over blending on premultiplied values: a half-covered pixel over an opaque one
        // keeps half of each colour and stays opaque.
        dst = Color{c.r * a, c.g * a, c.b * a, a} + dst * (1.0f - a);
      }
  }

  platform::TexturePtr Texture() const {
    auto tex = std::make_shared<platform::Texture>(w_, h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Color& c = px_[static_cast<size_t>(y * w_ + x)];
        // Divides the alpha back out, since the texture gets straight colour. Untouched pixels
        // have zero alpha and must skip the division.
        tex->SetPixel(x, y, c.a > 0.0f ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{1.0f, 1.0f, 1.0f, 0.0f});
      }
    return tex;
  }

 private:
  // Texture row 0 is the top; shapes are placed with y up from the bottom.
  Vector2 Point(int x, int y) const {
    // Samples at pixel centres: with a height of 136, row 0 maps to y 135.5 and row 135 to 0.5.
    return {static_cast<float>(x) + 0.5f, static_cast<float>(h_) - (static_cast<float>(y) + 0.5f)};
  }
  int w_, h_;
  // Row by row from the top, colours already multiplied by alpha.
  std::vector<Color> px_;
};

float BubbleOutline(Vector2 q) {
  const float body = Circle(q - kCentre, kRimRadius);
  // The base at y 44 lies well inside the body, whose lowest point is y 26, so the two join
  // without a seam.
  const float pointer = Triangle(q, {kCentre.x, 3.0f}, {kCentre.x - 21.0f, 44.0f}, {kCentre.x + 21.0f, 44.0f});
  return std::min(body, pointer);
}

void PaintIcon(Canvas& c, E emote) {
  // Icon shapes are placed relative to the body's centre.
  auto at = [](Vector2 q) { return q - kCentre; };
  switch (emote) {
    case E::Alert:
      // The bar ends at y -10.5 and the dot starts at -15, leaving a gap of 4.5 units.
      c.Fill([&](Vector2 q) { return Capsule(at(q), {0.0f, 0.0f}, {0.0f, 27.0f}, 10.5f); }, p::kRed);
      c.Fill([&](Vector2 q) { return Circle(at(q) - Vector2{0.0f, -26.0f}, 11.0f); }, p::kRed);
      break;
    case E::Heart:
      c.Fill([&](Vector2 q) { return Heart(at(q), {0.0f, -2.0f}, 76.0f); }, p::kRed);
      break;
    case E::Mate:
      c.Fill([&](Vector2 q) { return Heart(at(q), {-13.0f, 11.0f}, 52.0f, 12.0f); }, p::kFlamingo);
      // A white gap keeps the front heart apart from the back one.
      c.Fill([&](Vector2 q) { return Heart(at(q), {12.0f, -9.0f}, 60.0f, -10.0f) - 4.0f; }, p::kWhite);
      c.Fill([&](Vector2 q) { return Heart(at(q), {12.0f, -9.0f}, 60.0f, -10.0f); }, kHotPink);
      break;
    case E::Get:
      c.Fill(
          [&](Vector2 q) {
            const Vector2 corner{-8.0f, -20.0f};
            return std::min(Capsule(at(q), corner, {-27.0f, 1.0f}, 9.0f), Capsule(at(q), corner, {25.0f, 26.0f}, 9.0f));
          },
          p::kButtonGreen);
      break;
    case E::Save: {
      // A life ring: blue with four white bands, a dark edge so it reads on the white body.
      constexpr float mid = 27.0f, half = 11.0f;
      // The ring runs from radius 16 to 38 and this backing from 13.5 to 40.5, so a 2.5-unit edge
      // shows on both sides. It must be painted first.
      c.Fill([&](Vector2 q) { return std::abs(glm::length(at(q)) - mid) - half - 2.5f; }, p::kOutline);
      c.Fill([&](Vector2 q) { return std::abs(glm::length(at(q)) - mid) - half; },
             [&](Vector2 q) {
               const Vector2 d = at(q);
               const float quarter = 1.5707963f;
               // Folds the angle into one quarter turn with a band centred in it. Adding a full
               // turn keeps the `fmod` argument positive, as `atan2` goes down to -pi. At angle 0,
               // `a` is an eighth of a turn, the middle of a band.
               float a = std::fmod(std::atan2(d.y, d.x) + quarter * 0.5f + 2.0f * 3.1415927f, quarter);
               // Distance along the ring to the nearest band edge, a band 0.5 rad wide.
               const float inBand = (std::abs(a - quarter * 0.5f) - 0.25f) * glm::length(d);
               const float white = std::clamp(0.5f - inBand, 0.0f, 1.0f);
               return p::kAlly * (1.0f - white) + kLifebuoyBand * white;
             });
      break;
    }
    case E::Growth:
      c.Fill(
          [&](Vector2 q) {
            const Vector2 d = at(q);
            // The shaft reaches y 4, above the head's base at 2, so they overlap. Subtracting 2
            // rounds the outer corners.
            return std::min(Triangle(d, {0.0f, 32.0f}, {-28.0f, 2.0f}, {28.0f, 2.0f}) - 2.0f,
                            Box(d - Vector2{0.0f, -13.0f}, {11.0f, 17.0f}) - 2.0f);
          },
          p::kButtonGreen);
      break;
    case E::Born: {
      // An egg: narrower at the top.
      auto egg = [&](Vector2 q, float grow) {
        const Vector2 d = at(q) - Vector2{0.0f, -2.0f};
        // Half the width goes from 29 at the bottom through 25 to 21 at the top.
        const float a = 25.0f - 4.0f * std::clamp(d.y / 32.0f, -1.0f, 1.0f);
        // An approximate distance, so `grow` is not even: 3.5 adds 3.5 units at mid-height but
        // about 5.3 at the top.
        return (glm::length(Vector2{d.x / a, d.y / 32.0f}) - 1.0f) * std::min(a, 32.0f) - grow;
      };
      c.Fill([&](Vector2 q) { return egg(q, 3.5f); }, p::kSandDark);
      c.Fill([&](Vector2 q) { return egg(q, 0.0f); }, kEggShell);
      c.Fill([&](Vector2 q) { return std::min(Circle(at(q) - Vector2{-8.0f, 12.0f}, 6.0f),
                                              Circle(at(q) - Vector2{10.0f, -8.0f}, 4.5f)); },
             p::kTan);
      break;
    }
  }
}

platform::SpritePtr Paint(E emote) {
  Canvas c(static_cast<int>(kEmoteArtWidth), static_cast<int>(kEmoteArtHeight));
  // The dark rim keeps the bubble crisp over grass and water alike.
  c.Fill(BubbleOutline, p::kOutline);
  // Adding the rim width pulls the edge 5.5 units inwards, leaving the outline colour visible
  // around it.
  c.Fill([](Vector2 q) { return BubbleOutline(q) + kRimWidth; }, p::kWhite);
  PaintIcon(c, emote);
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->texture = c.Texture();
  sprite->texture->name = std::string("emote ") + game::EmoteController::EmoteName(emote);
  return sprite;
}

}  // namespace

platform::SpritePtr EmoteBubbleSprite(E emote) {
  // The size must cover every Emote value; a value past the end gets null instead of a picture.
  // Callers share the cached sprite, so changing it changes every bubble that uses it.
  static std::array<platform::SpritePtr, 7> painted;
  const auto index = static_cast<size_t>(emote);
  if (index >= painted.size()) return nullptr;
  platform::SpritePtr& s = painted[index];
  if (!s) s = Paint(emote);
  return s;
}

}  // namespace content::ui
