/*
 * Lays out the UI canvases, routes the primary pointer to handlers and emits the overlay's draw
 * calls. LayoutAll walks the canvases in sorting order, stores a Layout in each RectTransform it
 * visits and appends enabled graphics to drawOrder_, bottom to top. Draw reads that list forwards
 * and Raycast backwards, so what is seen on top is also hit first. The walk also records the
 * values it used in nodes_ and laidOut_, which lets LayoutChanged skip a repeat when nothing
 * moved. Raycast and Draw do no layout themselves, so LayoutAll has to run before them, as Input
 * and the overlay callback do.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/core/SystemSlot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

namespace {

SystemSlot<UISystem> g_slot;

// glm indexes column first, so the offset goes in the third column and applies to points with a
// third component of 1.
glm::mat3 Translate(const Vector2& t) {
  glm::mat3 m{1.0f};
  m[2][0] = t.x;
  m[2][1] = t.y;
  return m;
}
glm::mat3 Scale(const Vector2& s) {
  glm::mat3 m{1.0f};
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}
glm::mat3 Rotate(float radians) {
  glm::mat3 m{1.0f};
  m[0][0] = std::cos(radians);
  m[0][1] = std::sin(radians);
  m[1][0] = -std::sin(radians);
  m[1][1] = std::cos(radians);
  return m;
}

// A clip whose right edge is below its left means "no clip", so the other one wins. Disjoint clips
// must not collapse into that form: x ranges 0..100 and 200..300 give left 200 and right 100, and
// the right edge is raised to 200, leaving an empty clip instead of none.
Vector4 Intersect(const Vector4& a, const Vector4& b) {
  if (a.z < a.x) return b;
  if (b.z < b.x) return a;
  Vector4 r{std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
  if (r.z < r.x) r.z = r.x;
  if (r.w < r.y) r.w = r.y;
  return r;
}

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// The first enabled handler on `go` or above it, up to the canvas.
Component* FindHandler(GameObject* go, bool wantsDrag) {
  for (Transform* t = go->transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (!h || !c->enabled() || !c->IsAlive()) continue;
      // A pressed component that takes no drags is passed over here, so a scroll view further up
      // can receive the drag.
      if (wantsDrag && !h->handlesDrag()) continue;
      return c.get();
    }
    // Tested after the object's own components, so a handler on the canvas object itself is still
    // found.
    if (t->gameObject()->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace

UISystem::UISystem() {
  RenderSystem::Get()->SetOverlayBuilder([this](UIDrawList& list) {
    LayoutAll();
    Draw(list);
  });
}

// The overlay callback captured this, so it is removed before the object goes away.
UISystem::~UISystem() {
  if (auto* rs = RenderSystem::Find()) rs->SetOverlayBuilder(nullptr);
  g_slot.Forget(this);
}

UISystem* UISystem::Find() { return g_slot.Find(); }

UISystem* UISystem::Get() {
  if (UISystem* s = g_slot.Find()) return s;
  InputSystem::Get();
  return g_slot.Get(900);
}

// Adding a canvas twice keeps one entry. Zero is the "never laid out" mark, which forces the next
// LayoutAll to run as long as the live structure version is not 0.
void UISystem::Add(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
  structureAtLayout_ = 0;
}
void UISystem::Remove(Canvas* c) {
  std::erase(canvases_, c);
  // laidOut_ may still hold the removed canvas; the version mismatch makes LayoutChanged return
  // before that pointer is read.
  structureAtLayout_ = 0;
}

std::vector<Canvas*> UISystem::SortedCanvases() const {
  std::vector<Canvas*> sorted = canvases_;
  // Stable, so canvases of equal order keep the order they were added in; higher orders come later
  // and draw on top.
  std::stable_sort(sorted.begin(), sorted.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return sorted;
}

// Components the node lacks leave their fields at the defaults, so those fields compare equal on
// every check.
UISystem::Inputs UISystem::ReadInputs(const Node& node) {
  Inputs in;
  if (const RectTransform* rt = node.rect) {
    in.anchorMin = rt->anchorMin;
    in.anchorMax = rt->anchorMax;
    in.pivot = rt->pivot;
    in.anchoredPosition = rt->anchoredPosition;
    in.sizeDelta = rt->sizeDelta;
  }
  const Transform* t = node.object->transform();
  in.localRotation = t->localRotation();
  in.localScale = t->localScale();
  if (const CanvasGroup* g = node.group) {
    in.alpha = g->alpha;
    in.interactable = g->interactable;
    in.blocksRaycasts = g->blocksRaycasts;
    in.ignoreParentGroups = g->ignoreParentGroups;
  }
  if (node.scroll) in.clipContent = node.scroll->clipContent;
  return in;
}

// Objects, components and switches are covered by the structure version (their pointers stay
// valid while it holds); the fields that place rectangles are plain values and are compared.
bool UISystem::LayoutChanged() const {
  // Has to come first: the loops below dereference stored pointers that are good only while the
  // version is unchanged.
  if (structureAtLayout_ != detail::g_structureVersion) return true;
  for (const CanvasInputs& c : laidOut_)
    if (!(c == CanvasInputs{c.canvas, c.canvas->scaleFactor(), c.canvas->size(), c.canvas->sortingOrder}))
      return true;
  for (const Node& n : nodes_)
    if (!(ReadInputs(n) == n.inputs)) return true;
  return false;
}

// All or nothing: one changed value on one canvas rebuilds every canvas, because drawOrder_ is a
// single list across them.
void UISystem::LayoutAll() {
  if (!LayoutChanged()) return;
  drawOrder_.clear();
  nodes_.clear();
  laidOut_.clear();
  for (Canvas* c : SortedCanvases()) {
    laidOut_.push_back({c, c->scaleFactor(), c->size(), c->sortingOrder});
    LayoutCanvas(c);
  }
  structureAtLayout_ = detail::g_structureVersion;
}

// Walks the hierarchy with an explicit stack. Each Frame carries what a child inherits: the
// parent's rectangle, matrix, group state and clip.
void UISystem::LayoutCanvas(Canvas* canvas) {
  const float scale = canvas->scaleFactor();
  const Vector2 size = canvas->size();
  struct Frame {
    Transform* t;
    Rect parentRect;
    glm::mat3 parentToScreen;
    float alpha;
    bool interactable, blocks;
    Vector4 clip;
  };
  // The canvas itself covers the screen, pivot in its middle.
  RectTransform::Layout root;
  root.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  // Applied right to left: shift the centred rectangle so its low corner is at the origin, then
  // scale. For a 1080 x 1920 canvas at scale 0.5, the centre (0, 0) goes to (540, 960) and then to
  // pixel (270, 480).
  root.toScreen = Scale(Vector2{scale}) * Translate(size * 0.5f);
  root.parentToScreen = root.toScreen;
  root.parentRect = root.local;
  root.valid = true;
  GameObject* cgo = canvas->gameObject();
  RectTransform* canvasRect = cgo->GetComponent<RectTransform>();
  if (canvasRect) canvasRect->layout_ = root;
  float alpha = 1.0f;
  bool interactable = true, blocks = true;
  CanvasGroup* canvasGroup = cgo->GetComponent<CanvasGroup>();
  if (auto* g = canvasGroup) {
    alpha = g->alpha;
    interactable = g->interactable;
    blocks = g->blocksRaycasts;
  }
  nodes_.push_back({cgo, canvasRect, canvasGroup, nullptr, {}});
  nodes_.back().inputs = ReadInputs(nodes_.back());
  if (auto* gr = cgo->GetComponent<Graphic>(); gr && gr->enabled()) drawOrder_.push_back({gr, canvasRect});

  // Depth-first in hierarchy order; later siblings draw on top.
  std::vector<Frame> stack;
  const auto& kids = cgo->transform()->children();
  // Pushed in reverse because the stack pops the last entry first: with children A and B, A and
  // its whole subtree are handled before B.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    stack.push_back({*it, root.local, root.toScreen, alpha, interactable, blocks, Vector4{0.0f, 0.0f, -1.0f, -1.0f}});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    GameObject* go = f.t->gameObject();
    // Skips the whole subtree, since its children are never pushed; that is why activeSelf is
    // enough here.
    if (!go->activeSelf()) continue;
    // An object without a RectTransform hands its parent's rectangle and matrix on to its children
    // unchanged.
    Rect myRect = f.parentRect;
    glm::mat3 toScreen = f.parentToScreen;
    float a = f.alpha;
    bool inter = f.interactable, block = f.blocks;
    CanvasGroup* group = go->GetComponent<CanvasGroup>();
    RectTransform* rt = go->GetComponent<RectTransform>();
    ScrollRect* scroll = go->GetComponent<ScrollRect>();
    nodes_.push_back({go, rt, group, scroll, {}});
    nodes_.back().inputs = ReadInputs(nodes_.back());
    if (auto* g = group) {
      // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 if the inner group
      // ignores its parents.
      a = g->ignoreParentGroups ? g->alpha : a * g->alpha;
      inter = (g->ignoreParentGroups ? true : inter) && g->interactable;
      block = (g->ignoreParentGroups ? true : block) && g->blocksRaycasts;
    }
    Vector4 clip = f.clip;
    if (rt) {
      const Vector2 pmin = f.parentRect.min(), psize = f.parentRect.size();
      // Example along x: a parent spanning -540..540, anchors 0 and 1, sizeDelta -40 and pivot 0.5
      // give a width of 1080 - 40 = 1040, a pivot at 0 and a local span of -520..520, a margin of
      // 20 on each side.
      const Vector2 amin = pmin + psize * rt->anchorMin, amax = pmin + psize * rt->anchorMax;
      const Vector2 sz = (amax - amin) + rt->sizeDelta;
      const Vector2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
      const Transform* tr = go->transform();
      // The angle about the view axis is read from where the rotation sends the right vector; only
      // that angle reaches the matrix.
      const Vector3 xAxis = tr->localRotation() * kVectorRight;
      const Vector3 s = tr->localScale();
      toScreen = f.parentToScreen * Translate(pivotPos) * Rotate(std::atan2(xAxis.y, xAxis.x)) * Scale({s.x, s.y});
      myRect = {-sz.x * rt->pivot.x, -sz.y * rt->pivot.y, sz.x, sz.y};
      RectTransform::Layout& l = rt->layout_;
      l.local = myRect;
      l.toScreen = toScreen;
      l.parentToScreen = f.parentToScreen;
      l.parentRect = f.parentRect;
      l.alpha = a;
      l.interactable = inter;
      l.blocksRaycasts = block;
      // This is the inherited clip; a scroll view's own rectangle narrows it only for its
      // children, further down.
      l.clip = clip;
      l.valid = true;
      go->GetComponents(scratch_);
      for (Graphic* g : scratch_)
        if (g->enabled()) drawOrder_.push_back({g, rt});
    }
    // A scroll view clips what lies inside it.
    if (auto* sr = scroll; rt && sr && sr->enabled() && sr->clipContent) {
      // Needs the layout stored just above. The bounds are axis-aligned, so a rotated view clips
      // to its bounding box.
      Rect r = rt->screenRect();
      clip = Intersect(clip, Vector4{r.x, r.y, r.x + r.width, r.y + r.height});
    }
    const auto& children = f.t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, myRect, toScreen, a, inter, block, clip});
  }
}

Graphic* UISystem::Raycast(const Vector2& screen) {
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    Graphic* g = it->graphic;
    RectTransform* rt = it->rect;
    if (!g->raycastTarget || !rt) continue;
    // Destroyed or switched off since the last layout (earlier in this frame).
    if (!g->IsAlive() || !rt->IsAlive() || !g->isActiveAndEnabled()) continue;
    // Interactability is not tested here: a non-interactable graphic still covers what lies
    // beneath it, and Input decides whether it gets a handler.
    const auto& l = rt->layout();
    if (!l.blocksRaycasts) continue;
    if (l.clip.z >= l.clip.x &&
        (screen.x < l.clip.x || screen.x > l.clip.z || screen.y < l.clip.y || screen.y > l.clip.w))
      continue;
    if (rt->ContainsScreenPoint(screen)) return g;
  }
  return nullptr;
}

void UISystem::Input() {
  LayoutAll();
  const Vector2 p{platform::Input::mousePosition()};
  if (platform::Input::GetMouseButtonDown(0)) {
    Graphic* hit = Raycast(p);
    pointer_ = PointerEventData{p, p, Vector2{0.0f}, false};
    Component* handler = nullptr;
    if (hit && hit->rectTransform()->layout().interactable) handler = FindHandler(hit->gameObject(), false);
    pressed_ = handler;
    dragTarget_ = nullptr;
    // Depends on the hit, not on the handler, so a press on a non-interactable graphic still
    // counts as a UI hit.
    platform::Input::SetPressRouting(hit == nullptr, hit != nullptr);
    if (auto* h = AsHandler(handler)) h->OnPointerDown(pointer_);
  } else if (platform::Input::GetMouseButton(0) && pressed_) {
    Vector2 delta = p - pointer_.position;
    pointer_.delta = delta;
    pointer_.position = p;
    // Measured from the press point, not per frame. With a threshold of 10, three moves of 4
    // pixels start the drag on the third (12 > 10), and OnDrag then receives only that frame's 4.
    if (!pointer_.dragging && glm::length(p - pointer_.pressPosition) > dragThreshold) {
      pointer_.dragging = true;
      dragTarget_ = FindHandler(pressed_->gameObject(), true);
      if (auto* h = AsHandler(dragTarget_.get())) h->OnBeginDrag(pointer_);
    }
    if (pointer_.dragging && delta != Vector2{0.0f})
      if (auto* h = AsHandler(dragTarget_.get())) h->OnDrag(pointer_);
  }
  // Separate from the branches above, so a press and release within one frame still completes.
  if (platform::Input::GetMouseButtonUp(0)) ReleasePointer(p);
}

// Ends the press in a fixed order: OnEndDrag, OnPointerUp, then OnPointerClick if it qualifies.
// The members are cleared before the handlers run.
void UISystem::ReleasePointer(const Vector2& pos) {
  pointer_.delta = pos - pointer_.position;
  pointer_.position = pos;
  Component* pressed = pressed_.get();
  Component* drag = dragTarget_.get();
  pressed_ = nullptr;
  dragTarget_ = nullptr;
  if (drag)
    if (auto* h = AsHandler(drag)) h->OnEndDrag(pointer_);
  if (!pressed) return;
  if (auto* h = AsHandler(pressed)) h->OnPointerUp(pointer_);
  // OnPointerUp may have destroyed the component, in which case there is no click.
  if (!pressed->IsAlive()) return;
  // A drag taken over by another handler (a scroll view) is no click.
  bool draggedAway = pointer_.dragging && drag && drag != pressed;
  auto* rt = pressed->gameObject()->GetComponent<RectTransform>();
  // Without a RectTransform the release counts as over the target. A component that handled its
  // own drag can still be clicked.
  bool over = rt ? rt->ContainsScreenPoint(pos) : true;
  if (!draggedAway && over)
    if (auto* h = AsHandler(pressed)) h->OnPointerClick(pointer_);
}

// Nothing to do in this phase: drawing happens in the overlay callback set by the constructor.
void UISystem::Render() {}

void UISystem::Draw(UIDrawList& list) {
  for (const Entry& e : drawOrder_) {
    if (!e.rect || !e.graphic->IsAlive()) continue;
    const auto& l = e.rect->layout();
    // Faded-out graphics are only left undrawn; Raycast does not look at alpha.
    if (l.alpha <= 0.001f) continue;
    list.SetClip(l.clip);
    e.graphic->Draw(list, l);
  }
  // Keeps the last entry's clip from staying set on the list.
  list.ClearClip();
}

}  // namespace platform
