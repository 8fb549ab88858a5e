#pragma once
// Private to the render module: what the render system hands a backend for one picture.
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/UIDrawList.h"

namespace platform {

// Per drawn mesh instance: model matrix (16), normal matrix (9), colour (4).
inline constexpr int kInstanceFloats = 29;

struct MeshBatch {
  const Mesh* mesh = nullptr;
  Shading shading = Shading::Lit;
  const Texture* texture = nullptr;
  bool transparent = false;
  float emission = 0.0f;
  Color color2{1.0f};
  std::vector<float> instances;  // kInstanceFloats each
  int instanceCount() const { return static_cast<int>(instances.size() / kInstanceFloats); }
};

// A camera-facing (or flat) quad: centre, size, rotation in degrees, colour.
struct QuadInstance {
  Vector3 center;
  float size;
  float rotation;
  Color color;
  Vector2 aspect{1.0f, 1.0f};
};

struct QuadBatch {
  const Texture* texture = nullptr;  // nullptr: soft round dot
  bool additive = false;
  bool billboard = true;
  std::vector<QuadInstance> quads;
};

struct RibbonVertex {
  Vector3 position;
  Color color;
};

struct CameraPacket {
  Matrix4 view{1.0f}, projection{1.0f};
  Vector3 position{0.0f}, forward{0.0f, 0.0f, 1.0f}, right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  int width = 0, height = 0;
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> transparent;     // back to front
  std::vector<QuadInstance> shadows;      // flat dark discs on the ground
  std::vector<QuadBatch> sprites;         // billboards and particles, after transparent meshes
  std::vector<RibbonVertex> ribbons;      // triangles (trails and lines)
  int DrawCalls() const;
};

struct LightData {
  Vector3 direction{0.4f, -0.8f, 0.45f};  // towards which the light shines
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  Color ambientSky{0.6f, 0.65f, 0.75f, 1.0f};
  Color ambientGround{0.35f, 0.32f, 0.3f, 1.0f};
  float shadowStrength = 0.35f;
};

struct FramePacket {
  std::vector<CameraPacket> cameras;
  LightData light;
  float time = 0.0f;  // seconds, for water waves
  const UIDrawList* ui = nullptr;
  int width = 0, height = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool isNull() const = 0;
  // Draws into the backend's own framebuffer of the packet's size.
  virtual bool Draw(const FramePacket& frame, std::string& error) = 0;
  // Draws one camera into an offscreen target of `width` x `height` and reads it back
  // (RGBA8, row 0 at the top).
  virtual bool DrawToPixels(const FramePacket& frame, std::vector<uint8_t>& rgba, std::string& error) = 0;
  // The last drawn frame, RGBA8, row 0 at the top.
  virtual bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) = 0;
  virtual void Present(int drawableWidth, int drawableHeight) = 0;
};

}  // namespace platform
