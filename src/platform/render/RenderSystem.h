#pragma once
// The render system: collects the enabled renderers, cameras and lights each frame, groups them
// into batches and hands them to a backend. Headless runs use the null backend (it counts frames
// and renders, and keeps camera maths exact for Screen's size); windows and screenshots use the
// OpenGL backend, which always draws into a framebuffer object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SlotList.h"
#include "platform/render/UIDrawList.h"

namespace platform {

class Camera;
class Light;
class Renderer;
class MeshRenderer;
class SpriteRenderer;
class BlobShadow;
class ParticleSystem;
class TrailRenderer;
class LineRenderer;
class LODGroup;
class RenderBackend;
struct CameraPacket;

struct RenderStats {
  int drawCalls = 0;   // batches drawn, all passes together, UI included
  int instances = 0;   // mesh instances drawn
  int triangles = 0;
  int culled = 0;      // renderers outside every camera
  int uiBatches = 0;
};

class RenderSystem : public RuntimeSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // The current runtime's render system, added on first use.
  static RenderSystem* Get();
  // The current runtime's render system if it has one (never adds it).
  static RenderSystem* Find();

  void AfterUpdate() override;  // particles and trails advance
  void Render() override;       // draws the frame (real backends), writes requested screenshots
  void Shutdown() override;

  // True once the OpenGL backend draws (a window, or an offscreen context made on demand).
  bool hasGL() const;
  // Switches to the OpenGL backend on the current GL context, or makes an offscreen context
  // first when there is none (SDL_VIDEODRIVER=offscreen or a hidden window). False with a
  // message in `error` when no context can be made.
  bool EnableGL(std::string& error);

  // Builds and draws a frame now, outside the frame loop (the last headless frame's picture).
  bool DrawNow(std::string& error);
  // Writes the last drawn frame as PNG.
  bool WriteScreenshot(const std::string& path, std::string& error);
  // Called once a requested picture is written (`error` empty) or has failed (`error` says why).
  using ScreenshotDone = std::function<void(const std::string& error)>;
  // Writes a PNG after the next drawn frame (switching to GL if needed). Without `done` the
  // outcome is logged.
  void RequestScreenshot(const std::string& path, ScreenshotDone done = {});
  // Copies the last drawn frame into the window's framebuffer (letterboxed to fit).
  void PresentToWindow(int drawableWidth, int drawableHeight);

  // Draws `camera` into its target texture and reads the pixels back.
  void RenderToTexture(Camera& camera);

  // Batches the current scene as a draw would, without drawing; fills and returns the stats.
  const RenderStats& CountFrame();
  const RenderStats& lastStats() const { return stats_; }
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t framesCounted() const { return framesCounted_; }

  // Things drawn over the 3D picture (the UI canvases) fill this list when a frame is drawn.
  using OverlayBuilder = std::function<void(UIDrawList&)>;
  void SetOverlayBuilder(OverlayBuilder builder) { overlay_ = std::move(builder); }

  // ---- registration (by the components) ----
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(BlobShadow* s);
  void Remove(BlobShadow* s);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void Add(TrailRenderer* t);
  void Remove(TrailRenderer* t);
  void Add(LineRenderer* l);
  void Remove(LineRenderer* l);
  void Add(LODGroup* g);
  void Remove(LODGroup* g);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }

 private:
  void CompactLists();
  void BuildCamera(Camera& camera, int width, int height, CameraPacket& out);
  void ApplyLOD(const Camera& camera, int height);
  bool DrawFrame(std::string& error);
  // Writes the requested pictures, or fails them all with `failure` when it is not empty.
  void FinishPendingScreenshots(const std::string& failure);

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  // In the order they were switched on: batches and ties in depth keep that order.
  SlotList<MeshRenderer> meshes_;
  SlotList<SpriteRenderer> sprites_;
  SlotList<BlobShadow> shadows_;
  SlotList<ParticleSystem> particles_;
  SlotList<TrailRenderer> trails_;
  SlotList<LineRenderer> lines_;
  SlotList<LODGroup> lodGroups_;
  OverlayBuilder overlay_;
  UIDrawList ui_;
  RenderStats stats_;
  int64_t framesDrawn_ = 0, framesCounted_ = 0;
  struct PendingShot {
    std::string path;
    ScreenshotDone done;
  };
  std::vector<PendingShot> pendingShots_;
  // What a frame's gathering fills and empties again, kept so a frame like the last one
  // allocates nothing (RenderSystem.cpp).
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace platform
