// The render system's frame: collect, cull, choose levels of detail, batch, hand to a backend.
//
// Batching: every mesh instance is keyed by (mesh, shading, texture, emission); its colour and
// matrices travel as instance data, so one key is one instanced draw call however many
// materials of different colours share it. Transparent instances are sorted back to front and
// merged where neighbours share a key. Blob shadows, ribbons (trails and lines) and each
// texture of billboards are one draw call each.
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <new>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GLBackend.h"
#include "platform/render/GLContext.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/core/SystemSlot.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

namespace {

// Headless: draws nothing; renders and frames are still counted by the system.
class NullBackend final : public RenderBackend {
 public:
  bool isNull() const override { return true; }
  bool Draw(const FramePacket&, std::string&) override { return true; }
  bool DrawToPixels(const FramePacket&, std::vector<uint8_t>&, std::string&) override { return true; }
  bool ReadFrame(std::vector<uint8_t>&, int&, int&, std::string& error) override {
    // Failing with a reason lets WriteScreenshot pass the message on instead of writing an empty
    // picture.
    error = "the null backend has no picture";
    return false;
  }
  void Present(int, int) override {}
};

SystemSlot<RenderSystem> g_slot;
std::unique_ptr<GLContext> g_ownContext;  // the offscreen context made for headless pictures

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  // Erasing keeps the order of the rest, which matters: the first light is the one used, and
  // cameras of equal depth draw in list order. An item that is not listed is ignored.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

template <class T>
void AddTo(std::vector<T*>& list, T* item) {
  // Refuses duplicates, since a camera listed twice would be gathered and drawn twice.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Writes 16 + 9 + 4 = 29 floats, which must stay equal to kInstanceFloats because instanceCount
// divides by it. Both matrices go out column by column, as glm stores them. The normal matrix is
// the inverse transpose, so lighting stays right under uneven scale.
void AppendInstance(std::vector<float>& out, const Matrix4& model, const Color& color) {
  const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
  const float* m = &model[0][0];
  out.insert(out.end(), m, m + 16);
  const float* nn = &n[0][0];
  out.insert(out.end(), nn, nn + 9);
  out.insert(out.end(), {color.r, color.g, color.b, color.a});
}

struct ViewCull {
  Matrix4 view;
  float halfW, halfH, nearZ, farZ;
  bool ortho;
  float tanHalf, aspect;
  // Tests the sphere around the box in view space, where z grows away from the camera. With a 60
  // degree field of view, a centre at depth 10 has a half-height of 5.77 and, at 16:9, a
  // half-width of 10.26, so a sphere of radius 1 at x = 11 is kept and one at x = 12 is culled.
  bool Visible(const Bounds& b) const {
    Vector3 c = Vector3(view * Vector4(b.center(), 1.0f));
    float r = glm::length(b.extents());
    if (c.z + r < nearZ || c.z - r > farZ) return false;
    float hw = halfW, hh = halfH;
    if (!ortho) {
      // A centre behind the near plane would give a zero or negative half-size; clamping the depth
      // still lets a large object around the camera pass.
      float z = std::max(c.z, nearZ);
      hh = tanHalf * z;
      hw = hh * aspect;
    }
    return std::abs(c.x) <= hw + r && std::abs(c.y) <= hh + r;
  }
};

using BatchKey = std::tuple<const Mesh*, int, const Texture*, float>;

// Batch lists emptied at the start of a gather keep their buffers here for the next batches.
template <class Batch, class Items>
void Recycle(std::vector<Batch>& list, std::vector<Batch>& spare, Items Batch::*items) {
  // Clearing a vector keeps its capacity, so a steady scene stops allocating instance buffers
  // after the first gathers.
  for (Batch& b : list) {
    (b.*items).clear();
    spare.push_back(std::move(b));
  }
  list.clear();
}

template <class Batch, class Items>
Batch& NewBatch(std::vector<Batch>& list, std::vector<Batch>& spare, Items Batch::*items) {
  // Only the item buffer is taken from the spare; every other field starts at its default, so no
  // texture or flag of an old batch leaks into the new one.
  Batch b;
  if (!spare.empty()) {
    b.*items = std::move(spare.back().*items);
    spare.pop_back();
  }
  return list.emplace_back(std::move(b));
}

// The points of one trail or line, and the edges of its ribbon, refilled for each.
struct RibbonPoints {
  std::vector<Vector3> points, left, right;
  std::vector<float> widths;
  std::vector<Color> colors;
  // The left and right edges are left out because AddRibbon resizes and overwrites them.
  void Clear() {
    points.clear();
    widths.clear();
    colors.clear();
  }
};

// Turns a polyline into a strip of separate triangles. Each point gets a left and a right edge
// half a width to either side, and neighbouring points are joined by two triangles. Points, widths
// and colours must have equal length.
void AddRibbon(std::vector<RibbonVertex>& out, RibbonPoints& r, bool flat, const Vector3& camForward) {
  const std::vector<Vector3>& pts = r.points;
  const std::vector<float>& widths = r.widths;
  const std::vector<Color>& colors = r.colors;
  if (pts.size() < 2) return;
  const size_t n = pts.size();
  std::vector<Vector3>& left = r.left;
  std::vector<Vector3>& right = r.right;
  left.resize(n);
  right.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point runs from its previous to its next neighbour, which smooths
    // corners; the ends use their single segment. Of three points, the middle one uses p2 - p0.
    Vector3 tangent = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
    // Neighbours at the same spot give no direction, so a fixed one stands in.
    if (glm::length(tangent) < 1e-6f) tangent = kVectorForward;
    // A flat ribbon widens level with the ground; any other widens across the view, so its broad
    // side faces the camera.
    Vector3 side = flat ? glm::cross(kVectorUp, tangent) : glm::cross(tangent, camForward);
    float len = glm::length(side);
    // The cross product vanishes when the line runs straight along the view, or straight up for a
    // flat ribbon; dividing by it would give NaN.
    side = len < 1e-6f ? kVectorRight : side / len;
    left[i] = pts[i] - side * widths[i] * 0.5f;
    right[i] = pts[i] + side * widths[i] * 0.5f;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // Six vertices per segment and no shared strip: 4 points give 18 vertices, and the ribbons of
    // all trails and lines can follow each other in one list without being joined.
    out.push_back({left[i], colors[i]});
    out.push_back({right[i], colors[i]});
    out.push_back({right[i + 1], colors[i + 1]});
    out.push_back({left[i], colors[i]});
    out.push_back({right[i + 1], colors[i + 1]});
    out.push_back({left[i + 1], colors[i + 1]});
  }
}

}  // namespace

// Batch indices are kept across gathers and stamped with the gather they belong to; an entry of
// an earlier gather reads as absent.
struct RenderSystem::Scratch {
  struct Slot {
    // Real gathers are numbered from 1, so a fresh slot with 0 never looks current.
    uint64_t gather = 0;
    size_t index = 0;
  };
  template <class Key>
  struct Index {
    std::map<Key, Slot> slots;
    // The batch of `key` in this gather, and whether it is new.
    std::pair<size_t, bool> Find(const Key& key, uint64_t gather, size_t next) {
      // `next` must be the size of the batch list at the time of the call, and the caller must
      // append a batch at once when the result says new; otherwise the stored index points at the
      // wrong batch.
      Slot& s = slots[key];
      if (s.gather == gather) return {s.index, false};
      s = {gather, next};
      return {next, true};
    }
    // Drops the keys of meshes and textures that no longer draw, once they far outnumber those
    // that do (keys of freed meshes would otherwise pile up over a long run).
    void Prune(uint64_t gather, size_t used) {
      // With 10 batches in use, pruning waits until there are more than 84 keys, so a stable scene
      // does not erase and re-insert entries every gather.
      if (slots.size() <= 2 * used + 64) return;
      std::erase_if(slots, [gather](const auto& entry) { return entry.second.gather != gather; });
    }
  };
  uint64_t gather = 0;
  Index<BatchKey> opaque;
  Index<const Texture*> sprites;
  Index<std::tuple<const Texture*, bool, bool>> particles;  // texture, additive, flat
  std::vector<MeshBatch> spareMeshes;
  std::vector<QuadBatch> spareQuads;
  RibbonPoints ribbon;
  struct TransparentItem {
    float depth;
    size_t order;  // ties in depth keep the list's order
    BatchKey key;
    const Material* material;
    Matrix4 model;
    Color color;
  };
  std::vector<TransparentItem> transparent;
  std::vector<Camera*> cameras;
  // CountFrame gathers every camera into this one packet in turn, since nothing reads it
  // afterwards but the counters.
  CameraPacket counted;
  FramePacket frame;
};

int CameraPacket::DrawCalls() const {
  return static_cast<int>(opaque.size() + transparent.size() + sprites.size()) + (shadows.empty() ? 0 : 1) +
         (ribbons.empty() ? 0 : 1);
}

// A backend is present from the start, so drawing calls need no null check; EnableGL later swaps
// in the real one.
RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()), scratch_(std::make_unique<Scratch>()) {}

RenderSystem::~RenderSystem() {
  backend_.reset();
  g_slot.Forget(this);
}

RenderSystem* RenderSystem::Find() { return g_slot.Find(); }
RenderSystem* RenderSystem::Get() { return g_slot.Get(1000); }

void RenderSystem::Shutdown() { backend_ = std::make_unique<NullBackend>(); }

bool RenderSystem::hasGL() const { return backend_ && !backend_->isNull(); }

bool RenderSystem::EnableGL(std::string& error) {
  if (hasGL()) return true;
  // A context that is already current is used as it is. Otherwise a hidden one is made; its 64 by
  // 64 size does not limit pictures, because the backend draws into its own framebuffer of the
  // packet's size.
  if (!GLContext::AnyCurrent()) {
    GLContextDef def;
    def.hidden = true;
    def.resizable = false;
    def.width = 64;
    def.height = 64;
    g_ownContext = GLContext::Create(def, error);
    if (!g_ownContext) return false;
  }
  // Needs a current context, hence the order. On failure the old backend stays in place and
  // hasGL() remains false.
  auto gl = MakeGLBackend(GLContext::CurrentIsES(), error);
  if (!gl) return false;
  backend_ = std::move(gl);
  return true;
}

// ---- registration ----
void RenderSystem::Add(Camera* c) { AddTo(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::Add(Light* l) { AddTo(lights_, l); }
void RenderSystem::Remove(Light* l) { RemoveFrom(lights_, l); }
void RenderSystem::Add(Renderer* r) {
  // The kind decides which list and which cast apply, so a renderer's kind_ must match its real
  // class and must not change between Add and Remove.
  if (r->kind_ == Renderer::Kind::Mesh) meshes_.Add(static_cast<MeshRenderer*>(r), r->renderSlot_);
  else if (r->kind_ == Renderer::Kind::Sprite) sprites_.Add(static_cast<SpriteRenderer*>(r), r->renderSlot_);
}
void RenderSystem::Remove(Renderer* r) {
  if (r->kind_ == Renderer::Kind::Mesh) meshes_.Remove(static_cast<MeshRenderer*>(r), r->renderSlot_);
  else if (r->kind_ == Renderer::Kind::Sprite) sprites_.Remove(static_cast<SpriteRenderer*>(r), r->renderSlot_);
}
void RenderSystem::Add(BlobShadow* s) { shadows_.Add(s, s->renderSlot_); }
void RenderSystem::Remove(BlobShadow* s) { shadows_.Remove(s, s->renderSlot_); }
void RenderSystem::Add(ParticleSystem* p) { particles_.Add(p, p->renderSlot_); }
void RenderSystem::Remove(ParticleSystem* p) { particles_.Remove(p, p->renderSlot_); }
void RenderSystem::Add(TrailRenderer* t) { trails_.Add(t, t->renderSlot_); }
void RenderSystem::Remove(TrailRenderer* t) { trails_.Remove(t, t->renderSlot_); }
void RenderSystem::Add(LineRenderer* l) { lines_.Add(l, l->renderSlot_); }
void RenderSystem::Remove(LineRenderer* l) { lines_.Remove(l, l->renderSlot_); }
void RenderSystem::Add(LODGroup* g) { lodGroups_.Add(g, g->renderSlot_); }
void RenderSystem::Remove(LODGroup* g) {
  lodGroups_.Remove(g, g->renderSlot_);
  // Once the group is gone no ApplyLOD call visits these renderers again, so levels hidden at that
  // moment would stay invisible.
  for (LOD& lod : g->lods)
    for (auto& r : lod.renderers)
      if (r) r->lodHidden_ = false;
}

// ---- per frame ----
void RenderSystem::CompactLists() {
  meshes_.Compact(&Renderer::renderSlot_);
  sprites_.Compact(&Renderer::renderSlot_);
  shadows_.Compact(&BlobShadow::renderSlot_);
  particles_.Compact(&ParticleSystem::renderSlot_);
  trails_.Compact(&TrailRenderer::renderSlot_);
  lines_.Compact(&LineRenderer::renderSlot_);
  lodGroups_.Compact(&LODGroup::renderSlot_);
}

void RenderSystem::AfterUpdate() {
  CompactLists();
  const float dt = Time::deltaTime();
  // Goes by index and reads the size again each round, with a null check on each entry, so it does
  // not rely on iterators staying valid while Simulate runs.
  for (size_t i = 0; i < particles_.size(); ++i)
    if (ParticleSystem* p = particles_[i]) p->Simulate(dt);
  const double now = Time::time();
  for (TrailRenderer* t : trails_)
    if (t) t->Sample(now);
}

// Chooses one level per group for this camera and marks the renderers of the others as hidden. The
// marks are overwritten for the next camera, so they must be read before another camera is
// handled.
void RenderSystem::ApplyLOD(const Camera& camera, int height) {
  (void)height;
  for (LODGroup* g : lodGroups_) {
    // -1 means no level is large enough on screen, and then every renderer of the group is hidden.
    int chosen = -1;
    if (g->forcedLOD() >= 0) {
      // Clamps to the last level: 5 forced on three levels gives 2. With no levels it gives -1.
      chosen = std::min(g->forcedLOD(), static_cast<int>(g->lods.size()) - 1);
    } else {
      Vector3 s = g->transform()->lossyScale();
      float worldSize = g->size * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
      float visibleHeight;
      if (camera.orthographic) {
        visibleHeight = 2.0f * camera.orthographicSize;
      } else {
        Vector3 v = Vector3(camera.worldToCameraMatrix() * Vector4(g->transform()->position(), 1.0f));
        // Height of the view at the group's depth. At 10 units and 60 degrees that is 2 * 10 *
        // 0.577 = 11.5, so an object of size 2 fills 0.17 of it; the near plane limit covers
        // groups behind the camera.
        visibleHeight = 2.0f * std::max(v.z, camera.nearClipPlane) *
                        std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
      }
      float relative = worldSize / std::max(visibleHeight, 1e-6f);
      // The first match wins, so levels must run from the largest threshold to the smallest. With
      // thresholds 0.5 and 0.1, a relative height of 0.17 picks level 1.
      for (size_t i = 0; i < g->lods.size(); ++i)
        if (relative >= g->lods[i].screenRelativeTransitionHeight) {
          chosen = static_cast<int>(i);
          break;
        }
    }
    g->currentLOD = chosen;
    // A renderer listed in two levels would keep the verdict of the later one, so each belongs to
    // a single level.
    for (size_t i = 0; i < g->lods.size(); ++i)
      for (auto& r : g->lods[i].renderers)
        if (r) r->lodHidden_ = static_cast<int>(i) != chosen;
  }
}

// Fills one camera's packet: matrices first, then levels of detail, then meshes, sprites, shadows,
// particles and ribbons. It adds to stats_ without resetting it, so a frame with several cameras
// sums up. The scratch data is shared, so gathers must run one after another.
void RenderSystem::BuildCamera(Camera& camera, int width, int height, CameraPacket& out) {
  out.width = width;
  out.height = height;
  out.view = camera.worldToCameraMatrix();
  {
    // The projection is built for the target's aspect.
    float saved = camera.aspect();
    // Set only for this projection and put back afterwards, so drawing to a target of another
    // shape leaves the camera's own aspect alone.
    camera.aspect(static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    out.projection = camera.projectionMatrix();
    camera.aspect(saved);
  }
  const Transform* ct = camera.transform();
  out.position = ct->position();
  out.forward = ct->rotation() * kVectorForward;
  out.right = ct->rotation() * kVectorRight;
  out.up = ct->rotation() * kVectorUp;
  out.clearColor = camera.backgroundColor;
  CompactLists();
  ApplyLOD(camera, height);

  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  ViewCull cull{out.view, camera.orthographicSize * aspect, camera.orthographicSize, camera.nearClipPlane,
                camera.farClipPlane, camera.orthographic,
                std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f), aspect};

  Scratch& sc = *scratch_;
  // A new number makes all batch indices of earlier gathers stale at once, without emptying the
  // maps.
  const uint64_t gather = ++sc.gather;
  // Must happen before the first NewBatch, which takes its buffers from the spare lists filled
  // here.
  Recycle(out.opaque, sc.spareMeshes, &MeshBatch::instances);
  Recycle(out.transparent, sc.spareMeshes, &MeshBatch::instances);
  Recycle(out.sprites, sc.spareQuads, &QuadBatch::quads);
  out.shadows.clear();
  out.ribbons.clear();
  std::vector<Scratch::TransparentItem>& transparent = sc.transparent;
  transparent.clear();

  auto skipped = [&camera](const Renderer* r) {
    // The & 31 keeps the shift within the 32 bits of the mask; layer 33 would test the same bit as
    // layer 1.
    return r->lodHidden_ || !(camera.cullingMask & (1u << (r->gameObject()->layer & 31)));
  };
  for (MeshRenderer* mr : meshes_) {
    if (skipped(mr)) continue;
    const Material* mat = mr->drawnMaterial();
    if (!mr->mesh || mr->mesh->indices.empty()) continue;
    if (!cull.Visible(mr->bounds())) {
      ++stats_.culled;
      continue;
    }
    const Matrix4& model = mr->transform()->localToWorldMatrix();
    // Static, so the pointer taken from it stays valid beyond this loop round.
    static const Material kDefault;
    if (!mat) mat = &kDefault;
    BatchKey key{mr->mesh.get(), static_cast<int>(mat->shading), mat->texture.get(), mat->emission};
    if (mat->transparent) {
      Vector3 c = Vector3(out.view * Vector4(mr->bounds().center(), 1.0f));
      // Held back until all are known, because blending needs the far ones first. `order` is the
      // list size before the push, so it rises by one per item.
      transparent.push_back({c.z, transparent.size(), key, mat, model, mat->color});
      continue;
    }
    auto [index, inserted] = sc.opaque.Find(key, gather, out.opaque.size());
    if (inserted) {
      MeshBatch& b = NewBatch(out.opaque, sc.spareMeshes, &MeshBatch::instances);
      b.mesh = mr->mesh.get();
      b.shading = mat->shading;
      b.texture = mat->texture.get();
      b.emission = mat->emission;
      b.color2 = mat->color2;
    }
    // Done for new and existing batches alike; colour travels per instance and is therefore not
    // part of the key.
    AppendInstance(out.opaque[index].instances, model, mat->color);
    stats_.triangles += mr->mesh->triangleCount();
    ++stats_.instances;
  }
  for (SpriteRenderer* sr : sprites_) {
    if (skipped(sr)) continue;
    const Material* mat = sr->drawnMaterial();
    if (!cull.Visible(sr->bounds())) continue;
    auto [index, inserted] = sc.sprites.Find(sr->sprite.get(), gather, out.sprites.size());
    if (inserted) NewBatch(out.sprites, sc.spareQuads, &QuadBatch::quads).texture = sr->sprite.get();
    Vector3 s = sr->transform()->lossyScale();
    Color c = sr->color * (mat ? mat->color : Color{1.0f});
    // Stores the world height as the size and width over height as the aspect: a 2 by 1 sprite at
    // scale 3 has size 3 and aspect 2. The lower limit avoids dividing by a zero height.
    out.sprites[index].quads.push_back(
        {sr->transform()->position(), sr->size.y * s.y, 0.0f, c, Vector2{sr->size.x * s.x / std::max(sr->size.y * s.y, 1e-6f), 1.0f}});
  }

  // Transparent meshes: far to near, neighbours with one key merged.
  using TransparentItem = Scratch::TransparentItem;
  // A plain sort with the list order as the tie-break: a stable sort takes a buffer each time.
  std::sort(transparent.begin(), transparent.end(), [](const TransparentItem& a, const TransparentItem& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const TransparentItem& t : transparent) {
    // Compares only with the last batch, since joining an earlier one would break the depth order:
    // keys A, B, A give three batches.
    if (out.transparent.empty() ||
        BatchKey{out.transparent.back().mesh, static_cast<int>(out.transparent.back().shading),
                 out.transparent.back().texture, out.transparent.back().emission} != t.key) {
      MeshBatch& b = NewBatch(out.transparent, sc.spareMeshes, &MeshBatch::instances);
      b.mesh = std::get<0>(t.key);
      b.shading = t.material->shading;
      b.texture = t.material->texture.get();
      b.transparent = true;
      b.emission = t.material->emission;
      b.color2 = t.material->color2;
    }
    AppendInstance(out.transparent.back().instances, t.model, t.color);
    stats_.triangles += std::get<0>(t.key)->triangleCount();
    ++stats_.instances;
  }

  // Blob shadows.
  const float strength = RenderSettings::shadowStrength();
  for (BlobShadow* s : shadows_) {
    Vector3 p = s->transform()->position();
    Vector3 scale = s->transform()->lossyScale();
    // The disc lies flat, so only the x and z scale widen it.
    float radius = s->radius * std::max(std::abs(scale.x), std::abs(scale.z));
    // With useGroundY the shadow stays at a fixed height while its object rises; otherwise it
    // moves up and down with it.
    p.y = s->useGroundY ? s->groundY + s->offsetY : p.y + s->offsetY;
    if (!cull.Visible(Bounds{p - Vector3{radius}, p + Vector3{radius}})) continue;
    out.shadows.push_back({p, radius * 2.0f, 0.0f, Color{0.05f, 0.1f, 0.2f, s->strength * strength}});
  }

  // Particles, one batch per texture, blend mode and alignment, whatever system they come from.
  for (ParticleSystem* ps : particles_) {
    if (ps->particles().empty()) continue;
    if (!(camera.cullingMask & (1u << (ps->gameObject()->layer & 31)))) continue;
    const Texture* texture = ps->drawTexture();
    const bool flat = ps->alignment == ParticleAlignment::Ground;
    // Particle batches go into the same output list as sprites but have an index of their own, so
    // a particle and a sprite with one texture still get separate batches.
    auto [index, inserted] = sc.particles.Find({texture, ps->additive, flat}, gather, out.sprites.size());
    if (inserted) {
      QuadBatch& b = NewBatch(out.sprites, sc.spareQuads, &QuadBatch::quads);
      b.texture = texture;
      b.additive = ps->additive;
      b.billboard = !flat;
    }
    auto& quads = out.sprites[index].quads;
    const bool local = ps->simulationSpace == SimulationSpace::Local;
    const Matrix4& m = ps->transform()->localToWorldMatrix();
    const Vector3 nearer = -out.forward * ps->towardCamera;
    for (const Particle& p : ps->particles()) {
      // Simulate removes particles once age reaches lifetime, so t stays below 1, and lifetime is
      // at least 0.01.
      float t = p.age / p.lifetime;
      Color c = p.color;
      if (ps->useColorOverLifetime) c *= glm::mix(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, t);
      if (ps->alphaOverLifetime.length() > 0) c.a *= ps->alphaOverLifetime.Evaluate(t);
      float size = p.size * (ps->sizeOverLifetime.length() > 0 ? ps->sizeOverLifetime.Evaluate(t) : 1.0f);
      // World particles are already in place; local ones follow the object through its current
      // matrix.
      Vector3 pos = (local ? Vector3(m * Vector4(p.position, 1.0f)) : p.position) + nearer;
      quads.push_back({pos, size, p.rotation, c});
    }
  }

  // Trails and lines.
  RibbonPoints& ribbon = sc.ribbon;
  // These are references into the scratch ribbon, so filling them fills what AddRibbon reads.
  std::vector<Vector3>& p = ribbon.points;
  std::vector<float>& w = ribbon.widths;
  std::vector<Color>& c = ribbon.colors;
  for (TrailRenderer* tr : trails_) {
    const auto& pts = tr->points();
    if (pts.size() < 2) continue;
    const double now = Time::time();
    // Widths are in the trail's own units: a trail scaled up with its island widens with it.
    const float k = tr->transform()->lossyScale().x;
    ribbon.Clear();
    for (const auto& pt : pts) {
      // 0 is a point just born and 1 one at the end of its time: a point 0.3 s old on a trail of 1
      // s is 0.3 of the way to the end width and colour. The limit of 1e-3 covers a trail time of
      // 0.
      float age = std::clamp(static_cast<float>((now - pt.born) / std::max(tr->time, 1e-3f)), 0.0f, 1.0f);
      p.push_back(pt.position);
      w.push_back(glm::mix(tr->startWidth, tr->endWidth, age) * k);
      c.push_back(glm::mix(tr->startColor, tr->endColor, age));
    }
    // Adds the object's present position as a last point, at full start width, so the ribbon
    // reaches the object between samples.
    p.push_back(tr->transform()->position());
    w.push_back(tr->startWidth * k);
    c.push_back(tr->startColor);
    AddRibbon(out.ribbons, ribbon, tr->flat, out.forward);
  }
  for (LineRenderer* lr : lines_) {
    ribbon.Clear();
    lr->WorldPositions(p);
    if (p.size() < 2) continue;
    for (size_t i = 0; i < p.size(); ++i) {
      // Runs from 0 at the first point to 1 at the last: five points give steps of 0.25. The check
      // above guarantees a divisor of at least 1.
      float t = static_cast<float>(i) / static_cast<float>(p.size() - 1);
      w.push_back(glm::mix(lr->startWidth, lr->endWidth, t));
      c.push_back(glm::mix(lr->startColor, lr->endColor, t));
    }
    AddRibbon(out.ribbons, ribbon, lr->flat, out.forward);
  }
  // Comes after the gather, when every key in use carries the current number and only unused ones
  // can be dropped.
  sc.opaque.Prune(gather, out.opaque.size());
  sc.sprites.Prune(gather, out.sprites.size());
  sc.particles.Prune(gather, out.sprites.size());
  stats_.drawCalls += out.DrawCalls();
}

namespace {
LightData CurrentLight(const std::vector<Light*>& lights) {
  LightData l;
  if (!lights.empty()) {
    // Only the light registered first counts; without one the defaults of LightData apply. Ambient
    // colours and shadow strength come from RenderSettings either way.
    const Light* light = lights.front();
    l.direction = light->transform()->forward();
    l.color = light->color;
    l.intensity = light->intensity;
  }
  // The default direction is not exactly of length 1, so it is normalised here too.
  l.direction = glm::normalize(l.direction);
  l.ambientSky = RenderSettings::ambientSky();
  l.ambientGround = RenderSettings::ambientGround();
  l.shadowStrength = RenderSettings::shadowStrength();
  return l;
}

// Fills `cams` with the cameras that draw to the screen, lowest depth first (ties keep their order).
const std::vector<Camera*>& ScreenCameras(const std::vector<Camera*>& all, std::vector<Camera*>& cams) {
  cams.clear();
  for (Camera* c : all)
    if (!c->targetTexture) {
      // upper_bound inserts behind cameras of equal depth: depths 0, 1, 0 come out as first,
      // third, second.
      auto at = std::upper_bound(cams.begin(), cams.end(), c->depth, [](float d, Camera* o) { return d < o->depth; });
      cams.insert(at, c);
    }
  return cams;
}
}  // namespace

// Gathers as a drawn frame would, overlay included, but hands nothing to the backend, so the
// counters work without a GL context.
const RenderStats& RenderSystem::CountFrame() {
  stats_ = {};
  const int w = Screen::width(), h = Screen::height();
  for (Camera* cam : ScreenCameras(cameras_, scratch_->cameras)) BuildCamera(*cam, w, h, scratch_->counted);
  ui_.Clear();
  if (overlay_) overlay_(ui_);
  stats_.uiBatches = static_cast<int>(ui_.batches.size());
  stats_.drawCalls += stats_.uiBatches;
  return stats_;
}

bool RenderSystem::DrawFrame(std::string& error) {
  stats_ = {};
  FramePacket& frame = scratch_->frame;
  frame.width = Screen::width();
  frame.height = Screen::height();
  frame.light = CurrentLight(lights_);
  frame.time = static_cast<float>(Time::unscaledTime());
  const std::vector<Camera*>& cams = ScreenCameras(cameras_, scratch_->cameras);
  frame.cameras.resize(cams.size());  // the packets kept from the last frame keep their buffers
  for (size_t i = 0; i < cams.size(); ++i) BuildCamera(*cams[i], frame.width, frame.height, frame.cameras[i]);
  ui_.Clear();
  if (overlay_) overlay_(ui_);
  // Points at a member instead of copying, so ui_ must not change until Draw has returned.
  frame.ui = &ui_;
  stats_.uiBatches = static_cast<int>(ui_.batches.size());
  stats_.drawCalls += stats_.uiBatches;
  if (!backend_->Draw(frame, error)) return false;
  ++framesDrawn_;
  return true;
}

void RenderSystem::Render() {
  ++framesCounted_;
  std::string error;
  if (!hasGL()) {
    // Without GL a frame is only counted. The first requested screenshot creates the backend, and
    // from then on frames are really drawn.
    if (pendingShots_.empty()) return;
    if (!EnableGL(error)) {
      // Each waiting request is answered with the reason, so no caller is left without a result.
      FinishPendingScreenshots(error);
      return;
    }
  }
  if (!DrawFrame(error)) {
    Log::Error("drawing failed: " + error);
    FinishPendingScreenshots("drawing failed: " + error);
    return;
  }
  // Must follow the drawing, because the screenshots read back the last drawn frame.
  FinishPendingScreenshots({});
}

// Draws at once, outside the frame loop: it neither raises framesCounted_ nor answers pending
// screenshots.
bool RenderSystem::DrawNow(std::string& error) {
  if (!EnableGL(error)) return false;
  return DrawFrame(error);
}

bool RenderSystem::WriteScreenshot(const std::string& path, std::string& error) {
  // A picture of a large window takes hundreds of MB: short of memory, that picture fails.
  try {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend_->ReadFrame(rgba, w, h, error)) return false;
    return Texture::WritePNG(path, w, h, rgba, error);
  } catch (const std::bad_alloc&) {
    error = "not enough memory for the picture of the frame";
    return false;
  }
}

void RenderSystem::RequestScreenshot(const std::string& path, ScreenshotDone done) {
  pendingShots_.push_back({path, std::move(done)});
}

void RenderSystem::FinishPendingScreenshots(const std::string& failure) {
  if (pendingShots_.empty()) return;
  // A callback may ask for another picture: that one waits for the next frame.
  std::vector<PendingShot> shots = std::move(pendingShots_);
  // A moved-from vector has no promised content, so it is emptied explicitly before callbacks can
  // append to it.
  pendingShots_.clear();
  for (PendingShot& shot : shots) {
    std::string error = failure;
    // A failure handed in skips the reading and writing; otherwise WriteScreenshot fills `error`
    // with its own reason.
    const bool written = error.empty() && WriteScreenshot(shot.path, error);
    // The callback gets an empty string on success and the error text otherwise; the log is used
    // only when there is no callback.
    if (shot.done) shot.done(written ? std::string() : error);
    else if (written) Log::Note("screenshot written to " + shot.path);
    else Log::Error("screenshot \"" + shot.path + "\" not written: " + error);
  }
}

void RenderSystem::PresentToWindow(int drawableWidth, int drawableHeight) {
  backend_->Present(drawableWidth, drawableHeight);
}

void RenderSystem::RenderToTexture(Camera& camera) {
  if (!camera.targetTexture) return;
  RenderTexture& target = *camera.targetTexture;
  // Counted before the GL check, so renders show up in headless runs as well, where the pixels
  // stay as they were.
  ++target.renderCount;
  if (!hasGL()) return;
  // A packet of its own, so the buffers kept for the screen cameras are not touched. The gather
  // still adds to stats_, until the next counted or drawn frame resets it.
  FramePacket frame;
  frame.width = target.width();
  frame.height = target.height();
  frame.light = CurrentLight(lights_);
  frame.time = static_cast<float>(Time::unscaledTime());
  frame.cameras.emplace_back();
  BuildCamera(camera, frame.width, frame.height, frame.cameras.back());
  std::vector<uint8_t> rgba;
  std::string error;
  if (!backend_->DrawToPixels(frame, rgba, error)) {
    Log::Error("rendering to a texture failed: " + error);
    return;
  }
  // Pixels are replaced only after a successful read, so a failed render keeps the previous
  // picture. The change must then be marked so that the texture counts as modified.
  target.texture()->pixels() = std::move(rgba);
  target.texture()->MarkChanged();
}

}  // namespace platform
