/*
 * Drives the frame and carries game objects and components from creation through activation to
 * destruction. Step runs the phases in order; components join its call lists only while live and
 * once their Start has run. Activation goes through SyncObject, which calls Awake and leaves
 * OnEnable and OnDisable to RefreshComponent. Destruction clears handles first and parks the
 * memory in graveyard_, which Step empties last, so code still on the stack keeps valid memory.
 * Callbacks may create, destroy or switch objects, hence the loops over weak references and the
 * flags set ahead of the calls.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <exception>

#include "platform/core/CloneContext.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

namespace detail {
void SetInFixedStep(bool inFixed);
void AdvanceFixedTime(float step);
}  // namespace detail

namespace {
Runtime* g_current = nullptr;

// Must cope with a null or already destroyed component, since a callback can destroy its own
// component before it throws; the unknown parts then print as "?".
void ReportFailure(Component* c, const char* call, const char* what) {
  std::string where = c && c->IsAlive() && c->gameObject() ? c->gameObject()->name : "?";
  Log::Error(std::string(call) + " of " + (c ? c->ClassName() : "?") + " on '" + where + "' failed: " + what);
}

// Calls `fn` on every entry; an exception from one component is logged and the rest still run.
template <class Fn>
void SafeDispatch(const SlotList<Component>& list, const char* call, Fn fn) {
  // The index lives outside the try block so the walk can resume after a failure: if entry 3
  // throws, it is logged, i becomes 4 and the inner loop starts again from there. The size is read
  // on each turn because callbacks may change the list.
  size_t i = 0;
  while (i < list.size()) {
    try {
      for (; i < list.size(); ++i) {
        if (Component* c = list[i]) fn(c);
      }
    } catch (const std::exception& e) {
      ReportFailure(list[i], call, e.what());
      ++i;
    } catch (...) {
      ReportFailure(list[i], call, "unknown error");
      ++i;
    }
  }
}

// Stops a callback's exception here, so the state change around it still completes: a throwing
// OnDestroy, for instance, does not keep its object from being destroyed.
template <class Fn>
void SafeCall(Component* c, const char* call, Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportFailure(c, call, e.what());
  } catch (...) {
    ReportFailure(c, call, "unknown error");
  }
}
}  // namespace

Runtime* Runtime::Current() { return g_current; }

Runtime::Runtime()
    : active_(std::make_unique<Scene>("Game", true)),
      survivors_(std::make_unique<Scene>("Survivors", true)),
      templates_(std::make_unique<Scene>("Templates", false)),
      scheduler_(std::make_unique<CoroutineScheduler>()) {
  if (g_current) Log::Error("a second Runtime was created while one exists; the newest one is current");
  g_current = this;
  Time::Reset();
  Application::ResetQuit();
}

Runtime::~Runtime() {
  shuttingDown_ = true;
  // Systems shut down before any object goes, then the objects are destroyed with their usual
  // callbacks, and only afterwards is the memory freed.
  for (auto phase = SystemsNow(); RuntimeSystem* sys : *phase) sys->Shutdown();
  for (Scene* scene : {active_.get(), survivors_.get(), templates_.get()}) {
    auto roots = scene->GetRootGameObjects();
    for (GameObject* go : roots)
      if (go->IsAlive()) DestroyObjectNow(go);
  }
  scheduler_->Clear();
  graveyard_.clear();
  objects_.clear();
  // Drops the cached raw pointers first, then destroys the systems from the back, so the highest
  // order goes first.
  systemsNow_.reset();
  while (!systems_.empty()) systems_.pop_back();
  Time::Reset();
  // Cleared at the very end so that callbacks and destructors above can still find the runtime,
  // and only if a newer one has not taken the place.
  if (g_current == this) g_current = nullptr;
}

void Runtime::InsertSystem(std::unique_ptr<RuntimeSystem> sys, int order) {
  // upper_bound places a new system behind those of equal order: with orders 10, 20, 20, another
  // 20 goes last. Equal orders therefore run as they were added.
  auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](int o, const SystemEntry& e) { return o < e.order; });
  systems_.insert(it, SystemEntry{order, std::move(sys)});
  systemsNow_.reset();
}

std::shared_ptr<const std::vector<RuntimeSystem*>> Runtime::SystemsNow() const {
  if (!systemsNow_) {
    auto list = std::make_shared<std::vector<RuntimeSystem*>>();
    list->reserve(systems_.size());
    for (const auto& s : systems_) list->push_back(s.system.get());
    systemsNow_ = std::move(list);
  }
  return systemsNow_;
}

// Each destroyed object leaves an empty slot whose index is in freeSlots_, so 10 slots with 3 free
// means 7 objects.
size_t Runtime::objectCount() const { return objects_.size() - freeSlots_.size(); }

// ---- the frame ----

void Runtime::StepFrames(int frames, float unscaledDelta) {
  for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

void Runtime::Step(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  RunPendingStarts();

  // Whole fixed steps are taken out of the accumulated time and the rest carries over: with a step
  // of 0.02, a delta of 0.05 runs two steps and leaves 0.01. The small tolerance lets a sum that
  // rounding left just under a full step still count.
  fixedAccumulator_ += Time::deltaTime();
  const float fixedStep = Time::fixedDeltaTime();
  while (fixedAccumulator_ >= fixedStep - 1e-6) {
    fixedAccumulator_ -= fixedStep;
    detail::AdvanceFixedTime(fixedStep);
    detail::SetInFixedStep(true);
    fixedUpdates_.Compact(&Component::fixedSlot_);
    SafeDispatch(fixedUpdates_, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (auto phase = SystemsNow(); RuntimeSystem* sys : *phase) sys->FixedStep(fixedStep);
    detail::SetInFixedStep(false);
  }

  for (auto phase = SystemsNow(); RuntimeSystem* sys : *phase) sys->Input();
  // Catches components created or enabled during the fixed steps and input, so that they get Start
  // before this frame's Update.
  RunPendingStarts();

  updates_.Compact(&Component::updateSlot_);
  SafeDispatch(updates_, "Update", [](Component* c) { c->Update(); });
  scheduler_->ResumeFrame();
  for (auto phase = SystemsNow(); RuntimeSystem* sys : *phase) sys->AfterUpdate();
  lateUpdates_.Compact(&Component::lateSlot_);
  SafeDispatch(lateUpdates_, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  for (auto phase = SystemsNow(); RuntimeSystem* sys : *phase) sys->Render();
  scheduler_->ResumeEndOfFrame();

  ProcessDestruction();
  if (!endOfFrame_.empty()) {
    // Moved out before running, so a call that registers another one does not grow the vector
    // being walked; the new one waits for the next frame.
    auto calls = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : calls) fn();
  }
  if (reloadRequested_) {
    UnloadActiveScene();
    reloadRequested_ = false;  // asked for again by the unloading objects: this is that reload
    BuildScene();
  }
  // Has to come last, because the end-of-frame calls and the scene unload above can still add to
  // it.
  graveyard_.clear();
}

void Runtime::RunPendingStarts() {
  while (!pendingStarts_.empty()) {
    // Takes the queue as a batch because a Start may enable further components; those land in the
    // emptied queue and the outer loop starts them in this same call.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Reset before the checks below, so a component skipped for being disabled can be queued
      // again when it next becomes live.
      c->startQueued_ = false;
      if (c->started_ || !c->live_ || c->gameObject_->destroyPending_) continue;
      // Set before the call, so a Start that switches its component off and on does not queue a
      // second one.
      c->started_ = true;
      SafeCall(c, "Start", [c] { c->Start(); });
      // Start may have destroyed or disabled the component. A disabled one is added later by
      // ComponentBecameLive, which sees started_.
      if (c->IsAlive() && c->live_) AddToCalls(c);
    }
  }
}

// ---- call lists ----

void Runtime::AddToCalls(Component* c) {
  if (c->type_->hasUpdate) updates_.Add(c, c->updateSlot_);
  if (c->type_->hasLateUpdate) lateUpdates_.Add(c, c->lateSlot_);
  if (c->type_->hasFixedUpdate) fixedUpdates_.Add(c, c->fixedSlot_);
}

// Also called for components that never joined some or any of the lists, so Remove has to accept
// those.
void Runtime::RemoveFromCalls(Component* c) {
  updates_.Remove(c, c->updateSlot_);
  lateUpdates_.Remove(c, c->lateSlot_);
  fixedUpdates_.Remove(c, c->fixedSlot_);
}

// ---- component state ----

void Runtime::CallAwake(Component* c) {
  // Set first, so an Awake that throws or changes activity is not run a second time by SyncObject.
  c->awoken_ = true;
  SafeCall(c, "Awake", [c] { c->Awake(); });
}

// Compares the wanted state with live_ and acts only on a difference, so repeated calls are
// harmless. A component is live when it is enabled, awake, not destroyed and on an active object.
void Runtime::RefreshComponent(Component* c) {
  if (!c->IsAlive()) return;
  const bool want = c->enabled_ && !c->destroyed_ && c->awoken_ && c->gameObject_->activeInHierarchy();
  if (want && !c->live_) {
    ComponentBecameLive(c);
  } else if (!want && c->live_) {
    ComponentLeftLive(c);
  }
}

void Runtime::ComponentBecameLive(Component* c) {
  // Marked before OnEnable so that a refresh made from inside it does not enable the component
  // again. OnEnable may also disable or destroy the component, so the state is checked again
  // afterwards.
  c->live_ = true;
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
  if (!c->IsAlive() || !c->live_) return;
  if (c->started_) {
    AddToCalls(c);
  } else if (!c->startQueued_) {
    // Keeps the queue free of duplicates: a component switched off and on several times before its
    // Start is still queued once.
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void Runtime::ComponentLeftLive(Component* c) {
  // Leaves the live state and the call lists before OnDisable, so the component gets no more
  // updates even if that callback throws.
  c->live_ = false;
  RemoveFromCalls(c);
  SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

// ---- objects ----

Scene* Runtime::CreationScene() const { return building_ ? building_ : active_.get(); }

GameObject* Runtime::NewObject(const std::string& name, Scene* scene, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* raw = go.get();
  // Reuses a freed slot when there is one. poolIndex_ must always match the slot, because
  // destruction uses it to find the owning pointer.
  if (!freeSlots_.empty()) {
    raw->poolIndex_ = freeSlots_.back();
    freeSlots_.pop_back();
    objects_[raw->poolIndex_] = std::move(go);
  } else {
    raw->poolIndex_ = objects_.size();
    objects_.push_back(std::move(go));
  }
  raw->scene_ = scene;
  auto t = std::make_unique<Transform>();
  raw->transform_ = t.get();
  t->gameObject_ = raw;
  t->type_ = Component::Register(Component::TypeOf<Transform>());
  // Marked as awake by hand, so SyncObject never calls Awake on a transform.
  t->awoken_ = true;
  raw->components_.push_back(std::move(t));
  raw->ForgetLookup();
  // Only records the flag; no callback runs until ActivateHierarchy is called for the object.
  raw->activeInTree_ = !parent || parent->gameObject()->activeInTree_;
  raw->transform_->AttachTo(parent, -1);
  return raw;
}

// Changes just the scene pointers of the subtree. Moving the root from one scene to another is
// left to the caller.
void Runtime::MoveToScene(GameObject* root, Scene* scene) {
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->scene_ = scene;
    for (Transform* c : go->transform_->children()) stack.push_back(c->gameObject());
  }
}

void Runtime::MakeSurvivor(GameObject* object) {
  GameObject* root = object->transform_->root()->gameObject();
  if (root->scene_ == survivors_.get() || root->scene_ == templates_.get()) return;
  // Detach must run while scene_ still names the old scene, and AttachTo once it names the new
  // one. The whole hierarchy moves, even when a child was passed in.
  root->transform_->Detach();
  MoveToScene(root, survivors_.get());
  root->transform_->AttachTo(nullptr, -1);
  ActivateHierarchy(root);
}

void Runtime::ActivateHierarchy(GameObject* root) {
  Transform* p = root->transform_->parent();
  // Trusts the parent's stored flag, so the ancestors must already be up to date.
  SyncObject(root, !p || p->gameObject()->activeInTree_);
}

void Runtime::SyncObject(GameObject* go, bool parentActiveInTree) {
  if (!go->IsAlive()) return;
  go->activeInTree_ = go->activeSelf_ && parentActiveInTree;
  const bool now = go->activeInHierarchy();
  // lastActive_ is the state the components were last told about, so they are called only on a
  // real change. The walk below goes on to the children either way.
  if (now != go->lastActive_) {
    go->lastActive_ = now;
    // Components may add components or change activity from their callbacks: walk refs.
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components_.size());
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;
      // Activity is read again for each component, since an earlier one's callback may have
      // switched the object off; the rest then stay unawakened until it is next activated.
      if (now && !c->awoken_ && go->activeInHierarchy()) {
        CallAwake(c);
        if (!ref) continue;
      }
      RefreshComponent(c);
      // Read again: an OnDisable may have switched the object straight back on.
      if (ref && !go->activeInHierarchy()) ref->StopAllCoroutines();
    }
    if (!go->IsAlive()) return;
  }
  // Weak references again, as a child's callbacks may destroy or move its siblings. One that has
  // left this parent is skipped.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(go->transform_->children().size());
  for (Transform* c : go->transform_->children()) kids.emplace_back(c->gameObject());
  for (auto& k : kids)
    if (GameObject* child = k.get(); child && child->transform_->parent() == go->transform_)
      SyncObject(child, go->activeInTree_);
}

// ---- destruction ----

void Runtime::RequestDestroy(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    // Queues a game object once. A component may be queued twice, but its reference reads empty by
    // the second turn.
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  }
  destroyQueue_.emplace_back(o);
}

void Runtime::DestroyNow(Object* o) {
  if (!o || !o->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Warning("a Transform cannot be destroyed on its own; destroy its game object");
      return;
    }
    DestroyComponentNow(c);
  }
}

void Runtime::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  // Marked first, so a destroy request from the callbacks below returns at once. The handle is
  // cleared only after OnDestroy, which can therefore still reach the component through
  // references.
  c->destroyed_ = true;
  c->gameObject_->ForgetLookup();
  if (c->live_) ComponentLeftLive(c);
  c->StopAllCoroutines();
  if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  c->StopAllCoroutines();  // OnDestroy may have started one
  RemoveFromCalls(c);
  c->ReleaseHandle();
  GameObject* go = c->gameObject_;
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      // The callers may be inside one of this component's own methods, so ownership moves to the
      // graveyard instead of ending here.
      graveyard_.push_back(std::move(*it));
      comps.erase(it);
      go->ForgetLookup();
      break;
    }
}

void Runtime::DestroyObjectNow(GameObject* root) {
  // A destruction asked for from the callbacks of one already running is that one's to finish.
  if (!root->IsAlive() || root->destroying_) return;
  // Subtree in hierarchy order, parents first, all marked before any callback runs. Each
  // pass below touches every object once: fewer passes over a big subtree are fewer misses.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (go->destroying_) continue;
    go->destroyPending_ = true;
    go->destroying_ = true;
    order.push_back(go);
    const auto& kids = go->transform_->children();
    // Pushed in reverse so they pop in order: a root R with children A and B, where A has a child
    // A1, gives R, A, A1, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  // Disable everything first, then run OnDestroy, so no OnDestroy sees a half-live subtree.
  for (GameObject* go : order) {
    // By index: an OnDisable may add components to its own object.
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (Component* c = go->components_[i].get(); c->live_) ComponentLeftLive(c);
    for (auto& c : go->components_) c->StopAllCoroutines();
  }
  for (GameObject* go : order)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      // Skips components that were already destroyed on their own. The flag is set before
      // OnDestroy, so each gets that call at most once.
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      go->ForgetLookup();
      if (c->awoken_ && c != go->transform_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  // Objects the callbacks created under (or moved into) the dying hierarchy go with it.
  for (GameObject* go : order) {
    // Collected first because destroying a child detaches it from the list being read.
    std::vector<Ref<GameObject>> late;
    for (Transform* t : go->transform_->children())
      if (!t->gameObject()->destroying_) late.emplace_back(t->gameObject());
    for (auto& ref : late)
      if (GameObject* g = ref.get()) DestroyObjectNow(g);
  }
  // Handles are cleared only after all callbacks have run, so each OnDestroy can still reach the
  // rest of the subtree through references.
  for (GameObject* go : order) {
    for (auto& c : go->components_) {
      c->StopAllCoroutines();
      RemoveFromCalls(c.get());
      c->ReleaseHandle();
    }
    // The root leaves its place; so does any object a callback moved out of the hierarchy.
    Transform* p = go->transform_->parent();
    if (go == root || !p || !p->gameObject()->destroying_) go->transform_->Detach();
    go->ReleaseHandle();
    go->lastActive_ = false;
    auto& slot = objects_[go->poolIndex_];
    // The move leaves a null pointer in the slot, which NewObject may fill again as soon as the
    // index is in freeSlots_.
    graveyard_.push_back(std::move(slot));
    freeSlots_.push_back(go->poolIndex_);
  }
}

void Runtime::DestroyLater(Object* o, double at) {
  delayed_.push_back({Ref<Object>(o), at, delayedCount_++});
  std::push_heap(delayed_.begin(), delayed_.end());
}

void Runtime::ProcessDestruction() {
  // Only the due entries are touched; one whose target went earlier is dropped when due.
  const double now = Time::time();
  while (!delayed_.empty() && delayed_.front().at <= now) {
    // pop_heap moves the earliest entry to the back, where it is read and then removed. An entry
    // due at 2.0 goes in the first frame whose time is 2.0 or more, through the queue below.
    std::pop_heap(delayed_.begin(), delayed_.end());
    if (Object* o = delayed_.back().target.get()) RequestDestroy(o);
    delayed_.pop_back();
  }
  // OnDestroy may ask for more destruction: keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue)
      if (Object* o = ref.get()) DestroyNow(o);
  }
}

// ---- scenes ----

void Runtime::UnloadActiveScene() {
  for (auto phase = SystemsNow(); RuntimeSystem* sys : *phase) sys->SceneUnloading();
  auto roots = active_->GetRootGameObjects();
  for (GameObject* go : roots)  // one a callback marked to survive before its turn stays
    if (go->IsAlive() && go->scene() == active_.get()) DestroyObjectNow(go);
  std::erase_if(delayed_, [](const DelayedDestroy& d) { return !d.target; });
  // Erasing from the middle breaks the heap order, so it is rebuilt. Entries whose targets are
  // still alive, such as survivors, keep their due time.
  std::make_heap(delayed_.begin(), delayed_.end());
}

void Runtime::BuildScene() {
  auto scene = std::make_unique<Scene>(active_->name(), false);
  // While this is set, CreationScene returns the new scene, so objects the builder creates without
  // a parent land there and not in the old one.
  building_ = scene.get();
  if (builder_) {
    try {
      builder_();
    } catch (const std::exception& e) {
      Log::Error(std::string("building the scene failed: ") + e.what());
    }
  }
  building_ = nullptr;
  // The old (now empty) scene object goes; the built one goes live.
  active_ = std::move(scene);
  active_->live_ = true;
  ++loadCount_;
  // live_ is already true when the roots are activated. They are held weakly because one root's
  // Awake may destroy another.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* go : active_->GetRootGameObjects()) roots.emplace_back(go);
  for (auto& r : roots)
    if (GameObject* go = r.get()) ActivateHierarchy(go);
  for (auto phase = SystemsNow(); RuntimeSystem* sys : *phase) sys->SceneLoaded();
}

// ---- copies ----

GameObject* Runtime::InstantiateImpl(const GameObject* original, const Vector3* position, const Quaternion* rotation,
                                     Transform* parent, bool worldPositionStays, const Object* find, Object** found) {
  Scene* scene = parent ? parent->gameObject()->scene() : CreationScene();
  std::unordered_map<const Object*, Object*> map;
  detail::CloneContext context;
  // A copy can start while another is running, so the outer context is saved and put back on both
  // the normal and the failing path.
  detail::CloneContext* outer = detail::ActiveCloneContext();
  detail::SetActiveCloneContext(&context);
  GameObject* copy = nullptr;
  try {
    // Built as a root and attached afterwards: the parent may lie inside the original's own
    // hierarchy, which must not see the copy while it is being walked.
    copy = CloneTree(original, scene, nullptr, map);
  } catch (...) {
    detail::SetActiveCloneContext(outer);
    throw;
  }
  detail::SetActiveCloneContext(outer);

  // References into the copied hierarchy now point at the copy; others stay as they were.
  for (detail::RefBase* ref : context.refs) {
    auto it = map.find(ref->RawTarget());
    if (it != map.end()) ref->Repoint(it->second->GetHandle());
  }

  Transform* t = copy->transform_;
  if (parent) {
    t->Detach();
    t->AttachTo(parent, -1);
    t->worldDirty_ = false;
    t->MarkWorldDirty();
  }
  // An explicit position sets the world pose, with no rotation meaning identity. Otherwise a root,
  // or a copy keeping its world pose, takes the original's. In the remaining case the copied local
  // values stand: local (1,0,0) under an unrotated, unscaled parent at (10,0,0) ends up at
  // (11,0,0).
  if (position) {
    t->rotation(rotation ? *rotation : kQuaternionIdentity);
    t->position(*position);
  } else if (!parent || worldPositionStays) {
    t->rotation(original->transform_->rotation());
    t->position(original->transform_->position());
  }
  if (found) {
    // Looks up the counterpart of `find` in the copy; the result is null if that object was not
    // copied.
    auto it = map.find(find);
    *found = it == map.end() ? nullptr : it->second;
  }
  // Done last, so Awake and OnEnable see the final parent, pose and re-pointed references.
  ActivateHierarchy(copy);
  return copy;
}

GameObject* Runtime::CloneTree(const GameObject* src, Scene* scene, Transform* parent,
                               std::unordered_map<const Object*, Object*>& map) {
  GameObject* dst = NewObject(src->name, scene, parent);
  dst->tag = src->tag;
  dst->layer = src->layer;
  dst->activeSelf_ = src->activeSelf_;
  // NewObject assumed the object itself is switched on, so the flag is worked out again from the
  // copied activeSelf_.
  dst->activeInTree_ = dst->activeSelf_ && (!parent || parent->gameObject()->activeInTree_);
  map[src] = dst;
  Transform* st = src->transform_;
  Transform* dt = dst->transform_;
  dt->localPosition_ = st->localPosition_;
  dt->localRotation_ = st->localRotation_;
  dt->localScale_ = st->localScale_;
  dt->worldDirty_ = false;
  dt->MarkWorldDirty();
  map[st] = dt;
  for (const auto& c : src->components_) {
    // NewObject has already made the transform, whose values were copied above.
    if (c.get() == st || c->destroyed_) continue;
    if (!c->type_ || !c->type_->clone) {
      Log::Warning("Instantiate: component " + c->ClassName() + " on '" + src->name + "' cannot be copied");
      continue;
    }
    std::unique_ptr<Component> copy = c->type_->clone(*c);
    copy->gameObject_ = dst;
    copy->type_ = c->type_;
    // Entered in the map so references to the original component can be re-pointed. A component
    // skipped above has no entry, and copied references to it keep pointing at the original.
    map[c.get()] = copy.get();
    dst->components_.push_back(std::move(copy));
    dst->ForgetLookup();
  }
  for (Transform* child : st->children()) CloneTree(child->gameObject(), scene, dt, map);
  return dst;
}

}  // namespace platform
