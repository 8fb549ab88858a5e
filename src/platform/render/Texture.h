#pragma once
// Textures: RGBA8 pixels kept on the CPU (so headless runs can read them) and uploaded by the
// GL backend once per `version`. Row 0 is the top row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace platform {

class Texture {
 public:
  Texture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  void MarkChanged() { ++version_; }
  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }

  bool linearFilter = true;
  bool generateMips = false;
  std::string name;

  // Reads a PNG file; nullptr with a message in `error` when it cannot.
  static std::shared_ptr<Texture> LoadPNG(const std::string& path, std::string& error);
  // Writes RGBA8 pixels (row 0 at the top) as PNG; false with a message in `error`.
  static bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string& error);
  bool WritePNG(const std::string& path, std::string& error) const {
    return WritePNG(path, width_, height_, pixels_, error);
  }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// A camera's render target: a texture the camera draws into when rendered; the pixels are read
// back into `texture()` after each render.
class RenderTexture {
 public:
  RenderTexture(int width, int height) : texture_(std::make_shared<Texture>(width, height)) {}
  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  const TexturePtr& texture() const { return texture_; }
  // Frames rendered into it so far (the null backend counts too, without pixels).
  int renderCount = 0;

 private:
  TexturePtr texture_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace platform
