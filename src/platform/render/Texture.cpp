/*
 * Keeps images as flat RGBA bytes and converts between them, float colours and PNG files. Edits to
 * pixels leave the version alone, so call MarkChanged after a round of edits that must be uploaded
 * again. Loading and writing report failure through the return value and fill the caller's error
 * text.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/core/FileIO.h"

namespace platform {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel (transparent black) and GetPixel's clamp
// range stays valid.
Texture::Texture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0), id_(g_nextTextureId++) {}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return Color{p[0], p[1], p[2], p[3]} / 255.0f;
}

std::shared_ptr<Texture> Texture::LoadPNG(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open image \"" + path + "\"";
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0, n = 0;
  // The final 4 forces four channels whatever the file holds, which the w * h * 4 copy below
  // relies on.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    error = "\"" + path + "\" is not a readable PNG image";
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, tex->pixels().begin());
  stbi_image_free(data);
  tex->name = path;
  return tex;
}

bool Texture::WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "no picture to write to \"" + path + "\"";
    return false;
  }
  // Encode in memory and write the bytes ourselves: stb's file writer ignores write errors.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  std::string reason;
  // An encoding failure sets the reason and skips the file write; either failure falls through to
  // the shared message below.
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) reason = "cannot encode the picture";
  else if (WriteWholeFile(path, png, reason)) return true;
  error = "cannot write the PNG file \"" + path + "\": " + reason;
  return false;
}

}  // namespace platform
