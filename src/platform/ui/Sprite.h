#pragma once
// A picture for UI images: a texture with an optional nine-slice border (pixels of the texture
// that keep their size when the image stretches) and how many texture pixels make one canvas
// unit at the border. Procedural pictures (rounded panels, circles, arrows) are made here so no
// image files are needed.
#include <memory>

#include "platform/core/Types.h"
#include "platform/render/Texture.h"

namespace platform {

struct Sprite {
  TexturePtr texture;
  Vector4 border{0.0f};        // left, bottom, right, top, in texture pixels
  float pixelsPerUnit = 1.0f;  // texture pixels per canvas unit for the border
};

using SpritePtr = std::shared_ptr<Sprite>;

namespace sprites {
// White shapes (tint them with the image colour), antialiased edges.
SpritePtr RoundedRect(int radius = 32);       // nine-slice
SpritePtr Circle(int diameter = 128);
SpritePtr Ring(int diameter = 128, float thickness = 0.18f);
SpritePtr Triangle(int size = 128);           // pointing up
SpritePtr SoftDot(int diameter = 64);         // radial fade
// A rounded panel with a darker lower lip (a raised button look), nine-slice.
SpritePtr RaisedButton(int radius = 40, int lip = 14);
SpritePtr Heart(int size = 128);
SpritePtr Star(int size = 128);
}  // namespace sprites

}  // namespace platform
