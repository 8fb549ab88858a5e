// Bullet behind the physics components.
//
// Design: every rigid body is one btRigidBody whose shape is a btCompoundShape of the solid
// colliders it owns (body origin = object position = centre of mass). Triggers never push, and
// Bullet's no-response switch is per object, so each trigger is its own collision object that
// follows its transform (kinematic when it belongs to a body, static otherwise). Solid colliders
// without a body are static objects. Ghost objects were rejected: they report bounding-box
// overlap, and contacts here must be exact.
//
// A trigger only needs to know whether it overlaps, not where: pairs with a trigger in them skip
// Bullet's contact generation (box clipping, penetration depth, manifolds) and get an overlap
// query per pair of convex volumes from the dispatcher's near callback instead (bounding balls
// and box frames first, GJK for the rest, its answer kept while the pair's relative pose holds);
// pairs of solids go through Bullet as usual. Pairs are keyed by collider slots and kept sorted by key
// (calls go out in that order), with a hash index from key to position: each step stamps the
// pairs it sees, and only a step that gained or lost a pair rebuilds the list. Each collider
// keeps the keys of its pairs, so ending its contacts costs its own pair count. Pair filtering
// (layer matrix, "a trigger and a body", "not within one body") happens in the broadphase
// callback, so pairs that can never matter are never formed.
//
// Left out: per-child surface materials inside one body (the body uses its first solid
// collider's material), continuous collision detection, joints, raycasts. A collider's owner is
// re-checked when it moves or its parent changes; a new body above it marks it itself.
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SlotPool.h"
#include "platform/core/SystemSlot.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {

// Bits in a collision object's user index 2.
constexpr int kRoleTrigger = 1;     // a trigger collider's own object
constexpr int kRoleHasBody = 2;     // a body, or a trigger that belongs to one
constexpr int kRoleDynamic = 4;     // a dynamic body
constexpr int kRoleBodyObject = 8;  // user index is a body slot (else a collider slot)

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform MakeTransform(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Surfaces combine by averaging, as designers expect from a "bounciness" of 0.5 on one side.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Bullet applies damping as v *= (1 - d)^dt; a drag coefficient means v *= 1 / (1 + drag * dt)
// per step.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

uint64_t PairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}
int KeyFirst(uint64_t key) { return static_cast<int>(key >> 32); }
int KeySecond(uint64_t key) { return static_cast<int>(key & 0xffffffffu); }

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int ownerA = a->getUserIndex3(), ownerB = b->getUserIndex3();
    if (ownerA >= 0 && ownerA == ownerB) return false;  // parts of one body
    const int roles = a->getUserIndex2() | b->getUserIndex2();
    if (roles & kRoleDynamic) return true;
    return (roles & kRoleTrigger) && (roles & kRoleHasBody);
  }
};

// The radii of the balls about a volume's centre that fit inside it and that hold it.
struct Balls {
  btScalar inner, outer;
};
Balls BallsOf(const btConvexShape* s) {
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
      return {r, r};
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return {h[h.minAxis()], h.length()};
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      return {c->getRadius(), c->getRadius() + c->getHalfHeight()};
    }
    default: return {0, BT_LARGE_FLOAT};
  }
}

// Settles a pair when `s0` is a box and, in its frame, the other volume's centre lies inside it
// (1) or the other's bounds lie clear of it (0); -1 when neither holds.
int BoxSide(const btConvexShape* s0, const btTransform& t0, const btConvexShape* s1, const btTransform& t1) {
  if (s0->getShapeType() != BOX_SHAPE_PROXYTYPE) return -1;
  const btVector3 h = static_cast<const btBoxShape*>(s0)->getHalfExtentsWithMargin();
  const btTransform rel = t0.inverseTimes(t1);
  const btVector3& c = rel.getOrigin();
  if (std::fabs(c.x()) <= h.x() && std::fabs(c.y()) <= h.y() && std::fabs(c.z()) <= h.z()) return 1;
  btVector3 lo, hi;
  s1->getAabb(rel, lo, hi);
  for (int i = 0; i < 3; ++i)
    if (lo[i] > h[i] || hi[i] < -h[i]) return 0;
  return -1;
}

// Whether two convex volumes overlap (touching counts). Their inner and outer balls, then a box's
// own frame, settle most pairs; GJK takes the rest (`searched` set), run on the volumes without
// their margins, which are added back.
bool ConvexOverlap(const btConvexShape* s0, const btTransform& t0, const btConvexShape* s1, const btTransform& t1,
                   bool& searched) {
  const Balls b0 = BallsOf(s0), b1 = BallsOf(s1);
  const btScalar d2 = (t1.getOrigin() - t0.getOrigin()).length2();
  const btScalar inner = b0.inner + b1.inner, outer = b0.outer + b1.outer;
  if (d2 <= inner * inner) return true;
  if (d2 > outer * outer) return false;
  if (const int box = BoxSide(s0, t0, s1, t1); box >= 0) return box == 1;
  if (const int box = BoxSide(s1, t1, s0, t0); box >= 0) return box == 1;
  searched = true;
  btGjkEpaSolver2::sResults r;
  const btVector3 guess = t1.getOrigin() - t0.getOrigin();
  if (btGjkEpaSolver2::Distance(s0, t0, s1, t1, guess, r))
    return r.distance <= s0->getMarginNonVirtual() + s1->getMarginNonVirtual();
  if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  return btGjkEpaSolver2::Penetration(s0, t0, s1, t1, guess, r);  // GJK gave up: the slow, sure way
}

// The convex pieces of an object's volume in world space: a compound's children (with their
// indices), or the shape itself as piece -1. Other shapes (an empty body) have none.
template <typename F>
void ForEachConvex(const btCollisionObject* obj, F&& f) {
  const btCollisionShape* shape = obj->getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      if (child->isConvex())
        f(static_cast<const btConvexShape*>(child), obj->getWorldTransform() * compound->getChildTransform(i), i);
    }
  } else if (shape->isConvex()) {
    f(static_cast<const btConvexShape*>(shape), obj->getWorldTransform(), -1);
  }
}

// The components of a collider's object and of its body's object that override a trigger call,
// with their places in their objects' lists. Valid while the structure version it was built at
// holds: any component added, destroyed or switched, or object moved, changes that.
struct TriggerTargets {
  struct Target {
    Component* component;
    size_t index;
  };
  uint64_t version = 0;
  GameObject* own = nullptr;
  GameObject* body = nullptr;
  std::vector<Target> list;  // own's first, then body's
  size_t ownCount = 0;
  bool anyStay = false;  // some target hears stays (most only hear enters and exits)

  bool Valid(GameObject* o, GameObject* b) const { return version == detail::g_structureVersion && own == o && body == b; }

  void Build(GameObject* o, GameObject* b) {
    list.clear();
    Append(o);
    ownCount = list.size();
    Append(b);
    anyStay = std::any_of(list.begin(), list.end(), [](const Target& t) { return t.component->HasTriggerStay(); });
    own = o;
    body = b;
    version = detail::g_structureVersion;
  }

  void Append(GameObject* go) {
    if (!go) return;
    const auto& all = go->components();
    for (size_t i = 0; i < all.size(); ++i) {
      const Component* c = all[i].get();
      if (c->HasTriggerEnter() || c->HasTriggerStay() || c->HasTriggerExit()) list.push_back({all[i].get(), i});
    }
  }
};

struct ColliderEntry {
  Collider* collider = nullptr;  // nullptr: free slot
  int body = -1;                 // owning body slot
  int child = -1;                // index in the owner's compound (solid colliders of a body)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // triggers, and solid colliders without a body
  Transform* parent = nullptr;  // the transform's parent when ownership was resolved
  uint64_t stamp = 0;           // transform stamp last pushed
  Vector3 dims{-1.0f};
  btTransform local = btTransform::getIdentity();  // pose in the owner body (compound child)
  int layer = -1;
  bool trigger = false;
  bool dirty = true;  // rebuild volume, owner and object before the next step
  bool inWorld = false;
  // Keys of its touching pairs as of the last rebuild of the list (some may have ended since).
  std::vector<uint64_t> contacts;
  TriggerTargets targets;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;  // nullptr: free slot
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<int> solids;  // collider slots, in compound child order
  std::vector<int> owned;   // every collider slot that belongs to this body
  uint64_t stamp = 0;       // transform stamp after our last push or write-back
  Vector3 localPos{0.0f};   // local pose and parent then
  Quaternion localRot{1.0f, 0.0f, 0.0f, 0.0f};
  Transform* parent = nullptr;
  btVector3 carry{0, 0, 0};  // velocity lent for one step by a moving kinematic ancestor
  int layer = 0;
  bool kinematic = false;
  bool dirty = true;  // rebuild the compound
  bool inWorld = false;
};

struct Side {
  Collider* collider;
  Ref<Collider> ref;
  Ref<GameObject> object;
  Ref<GameObject> bodyObject;
};

struct PendingExit {
  Side a, b;
};

struct PairState {
  uint64_t key;
  uint64_t seen;   // step stamp of the last step it touched
  bool announced;  // its enter was delivered
  bool alive;      // false: ended by a collider leaving the world; dropped on the next rebuild
};

// Key -> position in the touching list. Open addressing; rebuilt whole when the list changes,
// so it needs no removal. Key 0 is never a pair (a pair's slots differ).
class PairIndex {
 public:
  void Rebuild(const std::vector<PairState>& pairs) {
    // Grows to at least twice the pairs; shrinks only when far too big, so a count that
    // hovers around a size does not reallocate step after step.
    size_t cap = std::max<size_t>(cells_.size(), 16);
    while (cap < pairs.size() * 2) cap *= 2;
    while (cap > 16 && cap > pairs.size() * 16) cap /= 2;
    if (cells_.size() != cap) cells_.assign(cap, Cell{});
    else std::fill(cells_.begin(), cells_.end(), Cell{});
    mask_ = cap - 1;
    for (size_t i = 0; i < pairs.size(); ++i) {
      size_t h = Hash(pairs[i].key) & mask_;
      while (cells_[h].key != 0) h = (h + 1) & mask_;
      cells_[h] = Cell{pairs[i].key, static_cast<int>(i)};
    }
  }
  int Find(uint64_t key) const {
    if (cells_.empty()) return -1;
    for (size_t h = Hash(key) & mask_;; h = (h + 1) & mask_) {
      if (cells_[h].key == key) return cells_[h].pos;
      if (cells_[h].key == 0) return -1;
    }
  }

 private:
  struct Cell {
    uint64_t key = 0;
    int pos = -1;
  };
  static size_t Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return static_cast<size_t>(k);
  }
  std::vector<Cell> cells_;
  size_t mask_ = 0;
};

enum class ContactKind { Enter, Stay, Exit };

struct ExitEvent {
  uint64_t key;
  Collider* a;
  Collider* b;
};

bool Overrides(const Component* c, ContactKind kind) {
  switch (kind) {
    case ContactKind::Enter: return c->HasTriggerEnter();
    case ContactKind::Stay: return c->HasTriggerStay();
    case ContactKind::Exit: return c->HasTriggerExit();
  }
  return true;
}

void ReportFailure(Component* c, const char* call, const char* what) {
  std::string where = c->IsAlive() && c->gameObject() ? c->gameObject()->name : "?";
  Log::Error(std::string(call) + " of " + c->ClassName() + " on '" + where + "' failed: " + what);
}

void Call(Component* c, ContactKind kind, Collider* other) {
  const char* name = kind == ContactKind::Enter ? "OnTriggerEnter" : kind == ContactKind::Stay ? "OnTriggerStay" : "OnTriggerExit";
  try {
    switch (kind) {
      case ContactKind::Enter: c->OnTriggerEnter(other); break;
      case ContactKind::Stay: c->OnTriggerStay(other); break;
      case ContactKind::Exit: c->OnTriggerExit(other); break;
    }
  } catch (const std::exception& e) {
    ReportFailure(c, name, e.what());
  } catch (...) {
    ReportFailure(c, name, "unknown error");
  }
}

// Components may add or destroy components from their handlers: walk by index and re-read.
void DeliverTo(GameObject* go, ContactKind kind, Collider* other, size_t from = 0) {
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
  for (size_t i = from; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!Overrides(c, kind)) continue;  // the empty default would run
    if (c->IsAlive() && c->isActiveAndEnabled()) Call(c, kind, other);
    if (!go->IsAlive()) return;
  }
}

// DeliverTo over the cached targets [begin, end) of `go`. When a handler changes the structure,
// the rest is the plain walk from the place after the component just called. `targets` may be
// gone by then (a new collider can move it), so it is not read after a change.
void DeliverCached(const TriggerTargets& targets, size_t begin, size_t end, GameObject* go, ContactKind kind,
                   Collider* other) {
  // A dead or inactive object fails each component's own check below.
  if (!go) return;
  const uint64_t version = targets.version;
  for (size_t k = begin; k < end; ++k) {
    const TriggerTargets::Target t = targets.list[k];
    if (!Overrides(t.component, kind)) continue;
    if (t.component->IsAlive() && t.component->isActiveAndEnabled()) Call(t.component, kind, other);
    if (!go->IsAlive()) return;
    if (detail::g_structureVersion != version) {
      DeliverTo(go, kind, other, t.index + 1);
      return;
    }
  }
}

}  // namespace

// What the last GJK search of a trigger pair found, kept in the broadphase pair's algorithm slot
// (Bullet frees it with the pair). It holds while the two volumes keep their shapes and their
// pose relative to each other, as animals standing on a moving island do, to well inside GJK's
// own tolerance. Bodies of several parts are searched every time.
struct TriggerPairCache final : btCollisionAlgorithm {
  static constexpr btScalar kSame = btScalar(1e-4);

  explicit TriggerPairCache(btDispatcher* d) : btCollisionAlgorithm(btCollisionAlgorithmConstructionInfo(d, 0)) {}
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                        btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}

  // The single convex piece of an object's volume and its world pose; false for anything else.
  static bool Piece(const btCollisionObject* o, const btCollisionShape*& shape, btTransform& pose) {
    shape = o->getCollisionShape();
    if (!shape->isCompound()) {
      pose = o->getWorldTransform();
      return true;
    }
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1) return false;
    shape = compound->getChildShape(0);
    pose = o->getWorldTransform() * compound->getChildTransform(0);
    return true;
  }

  // Reads the pair's present shapes and relative pose into `now`; false when it cannot be kept.
  struct Key {
    const btCollisionShape* shapes[2] = {nullptr, nullptr};
    btTransform relative;
  };
  static bool Read(const btCollisionObject* a, const btCollisionObject* b, Key& now) {
    btTransform pa, pb;
    if (!Piece(a, now.shapes[0], pa) || !Piece(b, now.shapes[1], pb)) return false;
    now.relative = pa.inverseTimes(pb);
    return true;
  }

  bool Holds(const Key& now) const {
    if (!valid || now.shapes[0] != key.shapes[0] || now.shapes[1] != key.shapes[1]) return false;
    if ((now.relative.getOrigin() - key.relative.getOrigin()).length2() > kSame * kSame) return false;
    for (int i = 0; i < 3; ++i)
      if ((now.relative.getBasis()[i] - key.relative.getBasis()[i]).length2() > kSame * kSame) return false;
    return true;
  }

  Key key;               // as it was when `touching` was found
  uint64_t touching = 0;  // the collider pair found overlapping then; 0: none (one piece a side)
  bool valid = false;
};

// The dispatcher hands trigger pairs to the world's overlap test (see the top of the file).
struct TriggerDispatcher : btCollisionDispatcher {
  using OverlapFn = void (*)(void* owner, const btCollisionObject* a, const btCollisionObject* b,
                             TriggerPairCache& cache);
  TriggerDispatcher(btCollisionConfiguration* config, void* o, OverlapFn fn)
      : btCollisionDispatcher(config), owner(o), overlap(fn) {
    setNearCallback(&Near);
  }
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!((a->getUserIndex2() | b->getUserIndex2()) & kRoleTrigger)) {
      defaultNearCallback(pair, d, info);
      return;
    }
    if (!d.needsCollision(a, b)) return;
    if (!pair.m_algorithm)
      pair.m_algorithm = new (d.allocateCollisionAlgorithm(sizeof(TriggerPairCache))) TriggerPairCache(&d);
    auto& self = static_cast<TriggerDispatcher&>(d);
    self.overlap(self.owner, a, b, *static_cast<TriggerPairCache*>(pair.m_algorithm));
  }
  void* owner;
  OverlapFn overlap;
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  std::unique_ptr<TriggerDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  PairFilter filter;
  btEmptyShape emptyShape;

  std::vector<ColliderEntry> colliders;
  std::vector<int> freeColliders;
  std::vector<BodyEntry> bodies;
  std::vector<int> freeBodies;
  std::vector<int> deferredFree;  // collider slots freed while contacts are being delivered

  std::vector<PairState> touching;  // sorted by key; its layout holds still while calls run
  std::vector<PairState> nextTouching;
  PairIndex pairIndex;
  uint64_t stepStamp = 0;
  int liveContacts = 0;       // alive entries of `touching`
  bool endedContacts = false;  // some entries of `touching` are no longer alive
  std::vector<PendingExit> pendingExits;
  std::vector<uint64_t> addedKeys;
  std::vector<uint64_t> overlapping;  // trigger pairs found overlapping in this step, unsorted
  std::vector<ExitEvent> exits;

  bool dispatching = false;
  bool quiet = false;  // scene unloading or shutdown: contacts end without calls
  unsigned int settingsVersion = 0;
  int generation = 0;

  Impl() {
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    CreateWorld();
  }

  ~Impl() {
    DestroyWorld();
    touching.clear();
    colliders.clear();
    bodies.clear();
  }

  // ---- the Bullet world ----

  void CreateWorld() {
    dispatcher = std::make_unique<TriggerDispatcher>(
        &config, this, [](void* owner, const btCollisionObject* a, const btCollisionObject* b, TriggerPairCache& cache) {
          static_cast<Impl*>(owner)->TriggerOverlap(a, b, cache);
        });
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), &config);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Static volumes are moved by hand (their bounds updated then); active ones every step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(Physics::gravity()));
    settingsVersion = Physics::settingsVersion();
    ++generation;
  }

  void DestroyWorld() {
    if (!world) return;
    for (auto& c : colliders) {
      if (c.object && c.inWorld) world->removeCollisionObject(c.object.get());
      c.inWorld = false;
    }
    for (auto& b : bodies) {
      if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
  }

  // A fresh simulation for a new scene; what survived the load is re-added before the next step.
  void RebuildWorld() {
    DestroyWorld();
    for (auto& c : colliders)
      if (c.collider) {
        c.object.reset();
        c.dirty = true;
      }
    for (auto& b : bodies)
      if (b.rb) b.dirty = true;
    CreateWorld();
  }

  // ---- colliders ----

  static Vector3 AbsScale(const Transform* t) {
    Vector3 s = t->lossyScale();
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
  }

  // Effective size in world units: box half extents; sphere (r); capsule (r, half height).
  static Vector3 Dimensions(const Collider* c, const Vector3& scale) {
    constexpr float kMin = 1e-3f;
    switch (c->shape()) {
      case Collider::Shape::Box: {
        Vector3 half = static_cast<const BoxCollider*>(c)->size() * scale * 0.5f;
        return glm::max(half, Vector3(kMin));
      }
      case Collider::Shape::Sphere: {
        float r = static_cast<const SphereCollider*>(c)->radius() * std::max({scale.x, scale.y, scale.z});
        return Vector3(std::max(r, kMin), 0.0f, 0.0f);
      }
      case Collider::Shape::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        const int axis = std::clamp(cap->direction(), 0, 2);
        const float along = scale[axis];
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(cap->radius() * across, kMin);
        const float half = std::max(cap->height() * along * 0.5f, r);
        return Vector3(r, half, 0.0f);
      }
    }
    return Vector3(kMin);
  }

  static std::unique_ptr<btCollisionShape> MakeShape(const Collider* c, const Vector3& dims) {
    switch (c->shape()) {
      case Collider::Shape::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(dims));
        const float smallest = std::min({dims.x, dims.y, dims.z});
        // The margin sits inside the box; keep it below the box's own size.
        if (smallest < 0.08f) box->setMargin(std::max(smallest * 0.5f, 1e-4f));
        return box;
      }
      case Collider::Shape::Sphere:
        return std::make_unique<btSphereShape>(dims.x);
      case Collider::Shape::Capsule: {
        const float r = dims.x, cyl = (dims.y - dims.x) * 2.0f;
        switch (std::clamp(static_cast<const CapsuleCollider*>(c)->direction(), 0, 2)) {
          case 0: return std::make_unique<btCapsuleShapeX>(r, cyl);
          case 2: return std::make_unique<btCapsuleShapeZ>(r, cyl);
          default: return std::make_unique<btCapsuleShape>(r, cyl);
        }
      }
    }
    return std::make_unique<btSphereShape>(0.001f);
  }

  static btTransform WorldPose(const Collider* c) {
    const Transform* t = c->transform();
    return MakeTransform(t->TransformPoint(c->center()), t->rotation());
  }

  int FindOwner(const Transform* t) const {
    for (const Transform* p = t; p; p = p->parent())
      if (auto* rb = p->gameObject()->GetComponent<Rigidbody>(); rb && rb->handle_ >= 0) return rb->handle_;
    return -1;
  }

  int ColliderRoles(const ColliderEntry& e) const {
    return (e.trigger ? kRoleTrigger : 0) | (e.body >= 0 ? kRoleHasBody : 0);
  }

  // A collider on a layer that meets no layer can never touch anything: it stays out of the
  // world (a change of the layer rules rebuilds every collider, which adds it back).
  void AddObject(ColliderEntry& e) {
    const int layer = std::clamp(e.layer, 0, Physics::kLayerCount - 1);
    const unsigned int mask = Physics::CollisionMask(layer);
    if (mask == 0) return;
    world->addCollisionObject(e.object.get(), static_cast<int>(1u << layer), static_cast<int>(mask));
    e.inWorld = true;
  }

  void DetachCollider(int slot) {
    ColliderEntry& e = colliders[slot];
    if (e.object && e.inWorld) world->removeCollisionObject(e.object.get());
    e.inWorld = false;
    e.object.reset();
    if (e.body >= 0) {
      BodyEntry& b = bodies[e.body];
      if (e.child >= 0 || !e.trigger) {
        auto it = std::find(b.solids.begin(), b.solids.end(), slot);
        if (it != b.solids.end()) {
          b.solids.erase(it);
          b.dirty = true;
        }
      }
      b.owned.erase(std::remove(b.owned.begin(), b.owned.end(), slot), b.owned.end());
    }
    e.body = -1;
    e.child = -1;
  }

  void RebuildCollider(int slot, const Vector3& dims) {
    DetachCollider(slot);
    ColliderEntry& e = colliders[slot];
    Collider* c = e.collider;
    Transform* t = c->transform();
    e.parent = t->parent();
    e.layer = c->gameObject()->layer;
    e.trigger = c->isTrigger();
    e.dims = dims;
    e.shape = MakeShape(c, dims);
    e.body = FindOwner(t);
    e.dirty = false;
    if (e.body >= 0) bodies[e.body].owned.push_back(slot);
    if (!e.trigger && e.body >= 0) {
      bodies[e.body].solids.push_back(slot);
      bodies[e.body].dirty = true;
      return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    int flags = obj->getCollisionFlags();
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.body >= 0) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    obj->setCollisionFlags(flags);
    // Triggers stay awake so a pair with a resting body keeps updating; static solids sleep.
    obj->forceActivationState(e.trigger || e.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setFriction(std::max(c->material().dynamicFriction, c->material().staticFriction));
    obj->setRestitution(c->material().bounciness);
    obj->setUserIndex(slot);
    obj->setUserIndex2(ColliderRoles(e));
    obj->setUserIndex3(e.body);
    obj->setWorldTransform(WorldPose(c));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    e.object = std::move(obj);
    AddObject(e);
  }

  // Pose of a solid collider in its body's frame (the body frame has no scale).
  btTransform LocalPose(const ColliderEntry& e) const {
    const Transform* bt = bodies[e.body].rb->transform();
    const Quaternion inv = glm::inverse(bt->rotation());
    const Transform* t = e.collider->transform();
    const Vector3 p = inv * (t->TransformPoint(e.collider->center()) - bt->position());
    return MakeTransform(p, inv * t->rotation());
  }

  static bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr btScalar kEps = btScalar(1e-5);
    if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(qa.dot(qb)) > btScalar(1) - kEps;
  }

  // The owner's transform is still above `t` (a body added nearer marks the colliders itself).
  bool StillUnderOwner(const ColliderEntry& e, const Transform* t) const {
    if (e.body < 0) return FindOwner(t) < 0;
    const Transform* owner = bodies[e.body].rb->transform();
    for (const Transform* p = t; p; p = p->parent())
      if (p == owner) return true;
    return false;
  }

  void SyncCollider(int slot) {
    ColliderEntry& e = colliders[slot];
    Collider* c = e.collider;
    Transform* t = c->transform();
    const uint64_t stamp = t->changeStamp();
    const bool moved = stamp != e.stamp;
    if (t->parent() != e.parent || c->gameObject()->layer != e.layer || c->isTrigger() != e.trigger) e.dirty = true;
    if (!moved && !e.dirty) return;
    // A reparenting further up moves the collider's world pose too: check it kept its body.
    if (!e.dirty && !StillUnderOwner(e, t)) e.dirty = true;
    const Vector3 dims = Dimensions(c, AbsScale(t));
    if (dims != e.dims) e.dirty = true;
    e.stamp = stamp;
    if (e.dirty) {
      RebuildCollider(slot, dims);
      return;
    }
    if (e.object && !e.inWorld) return;  // out of the world: its pose is set when it is added
    if (e.object) {
      e.object->setWorldTransform(WorldPose(c));
      if (e.body < 0 && !e.trigger && e.inWorld) world->updateSingleAabb(e.object.get());
    } else if (e.body >= 0 && !bodies[e.body].dirty) {
      BodyEntry& b = bodies[e.body];
      const btTransform local = LocalPose(e);
      if (!SamePose(local, e.local) && e.child >= 0) {
        e.local = local;
        b.compound->updateChildTransform(e.child, local, true);
        if (b.inWorld) world->updateSingleAabb(b.body.get());
      }
    }
  }

  // ---- bodies ----

  int BodyRoles(const BodyEntry& b) const {
    return kRoleHasBody | kRoleBodyObject | (b.kinematic ? 0 : kRoleDynamic);
  }

  void RebuildBody(int slot) {
    BodyEntry& b = bodies[slot];
    b.solids.erase(std::remove_if(b.solids.begin(), b.solids.end(),
                                  [&](int s) { return !colliders[s].collider || colliders[s].body != slot; }),
                   b.solids.end());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      ColliderEntry& e = colliders[b.solids[i]];
      e.child = static_cast<int>(i);
      e.local = LocalPose(e);
      compound->addChildShape(e.local, e.shape.get());
    }
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.body->setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&emptyShape) : compound.get());
    b.compound = std::move(compound);  // the body now points at the new shape; the old one can go
    b.dirty = false;
    ApplySettings(slot, false);
  }

  // Puts the body's settings into Bullet: remove, set flags and mass, add again (adding is what
  // restores world gravity and re-runs the pair filter).
  void ApplySettings(int slot, bool kinematicSwitch) {
    BodyEntry& b = bodies[slot];
    const RigidbodyDef& d = b.rb->def();
    btRigidBody* body = b.body.get();
    if (b.inWorld) world->removeRigidBody(body);
    b.inWorld = false;
    const bool wasKinematic = b.kinematic;
    b.kinematic = d.isKinematic;

    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (b.kinematic) {
      body->setMassProps(0, btVector3(0, 0, 0));
    } else {
      const btScalar mass = std::max(d.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      if (b.solids.empty()) {
        inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
      } else {
        b.compound->calculateLocalInertia(mass, inertia);
      }
      body->setMassProps(mass, inertia);
    }
    body->updateInertiaTensor();
    const auto c = d.constraints;
    body->setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                    HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    const float dt = Time::fixedDeltaTime();
    body->setDamping(DampingFor(d.drag, dt), DampingFor(d.angularDrag, dt));
    if (!b.solids.empty()) {
      const PhysicMaterial& m = colliders[b.solids.front()].collider->material();
      body->setFriction(std::max(m.dynamicFriction, m.staticFriction));
      body->setRestitution(m.bounciness);
    }
    body->setFlags(d.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body->setUserIndex(slot);
    body->setUserIndex2(BodyRoles(b));
    body->setUserIndex3(slot);
    if (kinematicSwitch && wasKinematic != b.kinematic) {
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->clearForces();
    }
    body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->setDeactivationTime(0);

    b.layer = b.solids.empty() ? b.rb->gameObject()->layer : colliders[b.solids.front()].layer;
    const int layer = std::clamp(b.layer, 0, Physics::kLayerCount - 1);
    world->addRigidBody(body, static_cast<int>(1u << layer), static_cast<int>(Physics::CollisionMask(layer)));
    b.inWorld = true;
    // World gravity is written by addRigidBody; a body without gravity gets zero after it.
    body->setGravity(d.useGravity && !b.kinematic ? world->getGravity() : btVector3(0, 0, 0));
  }

  static void KeepLocal(BodyEntry& b, const Transform* t) {
    b.localPos = t->localPosition();
    b.localRot = t->localRotation();
    b.parent = t->parent();
  }

  bool UnderKinematicBody(const Transform* t) const {
    for (const Transform* p = t->parent(); p; p = p->parent())
      if (auto* rb = p->gameObject()->GetComponent<Rigidbody>(); rb && rb->handle_ >= 0)
        return bodies[rb->handle_].kinematic;
    return false;
  }

  void PushBody(int slot, float dt) {
    BodyEntry& b = bodies[slot];
    Transform* t = b.rb->transform();
    const uint64_t stamp = t->changeStamp();
    if (stamp == b.stamp) return;
    b.stamp = stamp;
    btRigidBody* body = b.body.get();
    if (!b.kinematic && dt > 0 && t->parent() == b.parent && t->localPosition() == b.localPos &&
        t->localRotation() == b.localRot && UnderKinematicBody(t)) {
      // Only a kinematic body above moved it. That body pushes what stands on it at its own
      // speed, so a jump here as well would carry this one twice: ride at that speed instead.
      const btVector3 from = body->getWorldTransform().getOrigin();
      b.carry = (ToBt(t->position()) - from) / dt;
      body->setWorldTransform(btTransform(ToBt(t->rotation()), from));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setLinearVelocity(body->getLinearVelocity() + b.carry);
      body->activate(true);  // the step refreshes the bounds of every active object
      return;
    }
    KeepLocal(b, t);
    const btTransform pose = MakeTransform(t->position(), t->rotation());
    body->setWorldTransform(pose);
    if (!b.kinematic) {
      // Moved directly: the body jumps there, keeps its velocity and wakes up.
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
    }
    // No bounds update here: the body is active now (kinematic ones never sleep), and the step
    // refreshes the bounds of every active object before it looks for pairs.
  }

  void WriteBack(int slot) {
    BodyEntry& b = bodies[slot];
    if (!b.carry.isZero()) {
      b.body->setLinearVelocity(b.body->getLinearVelocity() - b.carry);
      b.carry.setZero();
    }
    if (b.kinematic || !b.body->isActive()) return;
    const btTransform& pose = b.body->getWorldTransform();
    Transform* t = b.rb->transform();
    t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b.stamp = t->changeStamp();
    KeepLocal(b, t);
  }

  // ---- contacts ----

  int SlotOf(const btCollisionObject* obj, int childIndex) const {
    const int roles = obj->getUserIndex2();
    const int index = obj->getUserIndex();
    if (!(roles & kRoleBodyObject)) return index;
    const auto& solids = bodies[index].solids;
    if (solids.size() == 1) return solids.front();
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    return -1;
  }

  // A pair with a trigger in it, from the dispatcher: every overlapping pair of convex pieces is
  // a touching collider pair of this step.
  void TriggerOverlap(const btCollisionObject* a, const btCollisionObject* b, TriggerPairCache& cache) {
    TriggerPairCache::Key now;
    const bool keepable = cache.valid && TriggerPairCache::Read(a, b, now);
    if (keepable && cache.Holds(now)) {
      if (cache.touching) overlapping.push_back(cache.touching);
      return;
    }
    const size_t before = overlapping.size();
    bool searched = false;
    ForEachConvex(a, [&](const btConvexShape* sa, const btTransform& ta, int ia) {
      ForEachConvex(b, [&](const btConvexShape* sb, const btTransform& tb, int ib) {
        if (!ConvexOverlap(sa, ta, sb, tb, searched)) return;
        const int ca = SlotOf(a, ia), cb = SlotOf(b, ib);
        if (ca >= 0 && cb >= 0 && ca != cb) overlapping.push_back(PairKey(ca, cb));
      });
    });
    // Only answers that took a search are worth keeping: the ball tests cost less than the check.
    // A kept pair has one piece a side, so one key at most.
    cache.valid = searched && (keepable || TriggerPairCache::Read(a, b, now));
    if (!cache.valid) return;
    cache.key = now;
    cache.touching = overlapping.size() > before ? overlapping.back() : 0;
  }

  // Stamps the known pairs touching this step; new ones go to `addedKeys`. Returns how many
  // known pairs were seen.
  int StampTouching() {
    addedKeys.clear();
    int seen = 0;
    for (const uint64_t key : overlapping) {
      const int pos = pairIndex.Find(key);
      if (pos >= 0 && touching[pos].alive) {
        if (touching[pos].seen != stepStamp) {
          touching[pos].seen = stepStamp;
          ++seen;
        }
      } else {
        addedKeys.push_back(key);
      }
    }
    return seen;
  }

  // This step gained or lost pairs: exits for the lost (in key order), merge in the new ones,
  // and re-index.
  void RebuildTouching() {
    std::sort(addedKeys.begin(), addedKeys.end());
    addedKeys.erase(std::unique(addedKeys.begin(), addedKeys.end()), addedKeys.end());
    nextTouching.clear();
    size_t j = 0;
    for (const PairState& p : touching) {
      if (!p.alive) continue;
      while (j < addedKeys.size() && addedKeys[j] < p.key) nextTouching.push_back({addedKeys[j++], stepStamp, false, true});
      if (p.seen == stepStamp) {
        nextTouching.push_back(p);
      } else if (p.announced) {
        exits.push_back({p.key, colliders[KeyFirst(p.key)].collider, colliders[KeySecond(p.key)].collider});
      }
    }
    while (j < addedKeys.size()) nextTouching.push_back({addedKeys[j++], stepStamp, false, true});
    touching.swap(nextTouching);
    liveContacts = static_cast<int>(touching.size());
    endedContacts = false;
    pairIndex.Rebuild(touching);
    for (auto& c : colliders) c.contacts.clear();
    for (const PairState& p : touching) {
      colliders[KeyFirst(p.key)].contacts.push_back(p.key);
      colliders[KeySecond(p.key)].contacts.push_back(p.key);
    }
  }

  bool Registered(int slot, const Collider* c) const {
    return slot >= 0 && slot < static_cast<int>(colliders.size()) && colliders[slot].collider == c && c;
  }

  GameObject* BodyObject(int slot) const {
    const int body = colliders[slot].body;
    return body >= 0 ? bodies[body].rb->gameObject() : nullptr;
  }

  void DeliverSide(int slot, Collider* self, GameObject* bodyObject, ContactKind kind, Collider* other) {
    GameObject* own = self->gameObject();
    GameObject* body = bodyObject != own ? bodyObject : nullptr;
    TriggerTargets* targets = &colliders[slot].targets;
    if (!targets->Valid(own, body)) targets->Build(own, body);
    if (kind == ContactKind::Stay && !targets->anyStay) return;  // nobody on this side would be called
    const uint64_t version = targets->version;
    DeliverCached(*targets, 0, targets->ownCount, own, kind, other);
    if (!body) return;
    // Unchanged structure: no collider was added, so `targets` is still in place.
    if (detail::g_structureVersion == version) {
      DeliverCached(*targets, targets->ownCount, targets->list.size(), body, kind, other);
    } else {
      DeliverTo(body, kind, other);
    }
  }

  // Stamp this step's touching pairs against the previous step's and deliver the calls.
  void UpdateContacts() {
    ++stepStamp;
    exits.clear();
    const int seen = StampTouching();
    if (!addedKeys.empty() || seen != liveContacts || endedContacts) RebuildTouching();
    if (exits.empty() && touching.empty()) return;

    dispatching = true;
    // Exits first: a volume that left one pair and entered another this step reads in order.
    for (const ExitEvent& ev : exits) DeliverExit(ev);
    // Nothing is added to or removed from `touching` while calls run (an ended pair is only
    // marked), so positions stay valid.
    for (size_t i = 0; i < touching.size(); ++i) DeliverTouch(i);
    dispatching = false;
    FlushExits();
    for (int slot : deferredFree) freeColliders.push_back(slot);
    deferredFree.clear();
  }

  void DeliverBoth(int sa, Collider* a, int sb, Collider* b, ContactKind kind) {
    DeliverSide(sa, a, BodyObject(sa), kind, b);
    // The contact happened even if the first side's handler ended it (its exit follows), so
    // the second side hears it too, unless it was itself taken out of the world.
    if (Registered(sb, b)) DeliverSide(sb, b, BodyObject(sb), kind, a);
  }

  void DeliverExit(const ExitEvent& ev) {
    const int sa = KeyFirst(ev.key), sb = KeySecond(ev.key);
    if (!Registered(sa, ev.a) || !Registered(sb, ev.b)) return;
    DeliverBoth(sa, ev.a, sb, ev.b, ContactKind::Exit);
  }

  void DeliverTouch(size_t pos) {
    PairState& p = touching[pos];
    if (!p.alive) return;  // ended by a handler earlier in this step
    const int sa = KeyFirst(p.key), sb = KeySecond(p.key);
    Collider* a = colliders[sa].collider;
    Collider* b = colliders[sb].collider;
    if (!a || !b) return;
    const ContactKind kind = p.announced ? ContactKind::Stay : ContactKind::Enter;
    p.announced = true;
    DeliverBoth(sa, a, sb, b, kind);
  }

  // Ends every contact of a collider that leaves the world.
  void EndContacts(int slot) {
    for (uint64_t key : colliders[slot].contacts) {
      const int pos = pairIndex.Find(key);
      if (pos < 0) continue;
      PairState& p = touching[pos];
      if (!p.alive) continue;
      p.alive = false;
      --liveContacts;
      endedContacts = true;
      if (p.announced && !quiet) pendingExits.push_back({MakeSide(KeyFirst(key)), MakeSide(KeySecond(key))});
    }
    colliders[slot].contacts.clear();
  }

  Side MakeSide(int slot) const {
    Collider* c = colliders[slot].collider;
    return Side{c, Ref<Collider>(c), Ref<GameObject>(c->gameObject()), Ref<GameObject>(BodyObject(slot))};
  }

  void DeliverExitSide(const Side& self, Collider* other) {
    GameObject* own = self.object.get();
    DeliverTo(own, ContactKind::Exit, other);
    GameObject* body = self.bodyObject.get();
    if (body && body != own) DeliverTo(body, ContactKind::Exit, other);
  }

  void FlushExits() {
    while (!pendingExits.empty()) {
      auto batch = std::move(pendingExits);
      pendingExits.clear();
      for (const PendingExit& e : batch) {
        DeliverExitSide(e.a, e.b.collider);
        DeliverExitSide(e.b, e.a.collider);
      }
    }
  }

  // ---- the step ----

  void Prepare(float dt) {
    if (settingsVersion != Physics::settingsVersion()) {
      world->setGravity(ToBt(Physics::gravity()));
      settingsVersion = Physics::settingsVersion();
      for (auto& c : colliders)
        if (c.collider) c.dirty = true;
      for (auto& b : bodies)
        if (b.rb) b.dirty = true;
    }
    for (size_t s = 0; s < colliders.size(); ++s)
      if (colliders[s].collider) SyncCollider(static_cast<int>(s));
    for (size_t s = 0; s < bodies.size(); ++s) {
      if (!bodies[s].rb) continue;
      if (bodies[s].dirty) RebuildBody(static_cast<int>(s));
      PushBody(static_cast<int>(s), dt);
    }
  }

  void Step(float dt) {
    Prepare(dt);
    overlapping.clear();
    world->stepSimulation(dt, 0, dt);
    for (size_t s = 0; s < bodies.size(); ++s)
      if (bodies[s].rb) WriteBack(static_cast<int>(s));
    UpdateContacts();
  }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
namespace {
SystemSlot<PhysicsWorld> g_slot;
}  // namespace

PhysicsWorld::~PhysicsWorld() { g_slot.Forget(this); }

PhysicsWorld* PhysicsWorld::Get() { return g_slot.Get(kSystemOrder); }

void PhysicsWorld::FixedStep(float fixedDelta) { impl_->Step(fixedDelta); }

void PhysicsWorld::SceneUnloading() { impl_->quiet = true; }

void PhysicsWorld::SceneLoaded() {
  impl_->quiet = false;
  impl_->RebuildWorld();
}

void PhysicsWorld::Shutdown() { impl_->quiet = true; }

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const BodyEntry& b) { return b.rb; }));
}

int PhysicsWorld::colliderCount() const {
  return static_cast<int>(
      std::count_if(impl_->colliders.begin(), impl_->colliders.end(), [](const ColliderEntry& c) { return c.collider; }));
}

int PhysicsWorld::contactCount() const { return impl_->liveContacts; }
int PhysicsWorld::candidatePairCount() const {
  return impl_->world->getPairCache()->getNumOverlappingPairs();
}
int PhysicsWorld::generation() const { return impl_->generation; }

// ---- bodies ----

void PhysicsWorld::Add(Rigidbody* rb) {
  Impl& m = *impl_;
  const int slot = TakeSlot(m.bodies, m.freeBodies);
  BodyEntry& b = m.bodies[slot];
  b.rb = rb;
  rb->handle_ = slot;
  rb->world_ = this;
  Transform* t = rb->transform();
  btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, &m.emptyShape);
  info.m_startWorldTransform = MakeTransform(t->position(), t->rotation());
  b.body = std::make_unique<btRigidBody>(info);
  b.stamp = t->changeStamp();
  b.kinematic = rb->isKinematic();
  m.ApplySettings(slot, false);
  b.body->setLinearVelocity(ToBt(rb->velocity_));
  b.body->setAngularVelocity(ToBt(rb->angularVelocity_));
  // Colliders below now belong to this body (or to a nearer one).
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->world_ == this && c->handle_ >= 0) m.colliders[c->handle_].dirty = true;
}

void PhysicsWorld::Remove(Rigidbody* rb) {
  Impl& m = *impl_;
  const int slot = rb->handle_;
  if (slot < 0 || slot >= static_cast<int>(m.bodies.size()) || m.bodies[slot].rb != rb) return;
  BodyEntry& b = m.bodies[slot];
  rb->velocity_ = FromBt(b.body->getLinearVelocity());
  rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
  if (b.inWorld && m.world) m.world->removeRigidBody(b.body.get());
  for (int s : b.owned) {
    ColliderEntry& e = m.colliders[s];
    if (e.object && e.inWorld) m.world->removeCollisionObject(e.object.get());
    e.object.reset();
    e.inWorld = false;
    e.body = -1;
    e.child = -1;
    e.dirty = true;
  }
  // The compound's children are the colliders' shapes: drop the compound before they change.
  b = BodyEntry{};
  rb->handle_ = -1;
  rb->world_ = nullptr;
  m.freeBodies.push_back(slot);
}

void PhysicsWorld::SettingsChanged(Rigidbody* rb) {
  Impl& m = *impl_;
  if (rb->handle_ < 0) return;
  BodyEntry& b = m.bodies[rb->handle_];
  if (b.dirty) m.RebuildBody(rb->handle_);  // builds with the new settings
  else m.ApplySettings(rb->handle_, true);
}

Vector3 PhysicsWorld::Velocity(const Rigidbody* rb, bool angular) const {
  const btRigidBody* body = impl_->bodies[rb->handle_].body.get();
  return FromBt(angular ? body->getAngularVelocity() : body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody* rb, const Vector3& v, bool angular) {
  BodyEntry& b = impl_->bodies[rb->handle_];
  if (b.kinematic) return;
  // Frozen axes stay frozen: Bullet applies its factors to impulses only.
  if (angular) {
    b.body->setAngularVelocity(ToBt(v) * b.body->getAngularFactor());
  } else {
    b.body->setLinearVelocity(ToBt(v) * b.body->getLinearFactor());
  }
  if (glm::dot(v, v) > 0) b.body->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody* rb, const Vector3& force, int mode) {
  BodyEntry& b = impl_->bodies[rb->handle_];
  if (b.kinematic) return;
  btRigidBody* body = b.body.get();
  body->activate(true);  // a sleeping body ignores impulses
  switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force: body->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body->applyCentralForce(ToBt(force * rb->mass())); break;
    case ForceMode::Impulse: body->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      body->setLinearVelocity(body->getLinearVelocity() + ToBt(force) * body->getLinearFactor());
      break;
  }
}

bool PhysicsWorld::IsSleeping(const Rigidbody* rb) const {
  const BodyEntry& b = impl_->bodies[rb->handle_];
  return !b.kinematic && !b.body->isActive();
}

void PhysicsWorld::WakeUp(Rigidbody* rb) { impl_->bodies[rb->handle_].body->activate(true); }

void PhysicsWorld::BodyPose(const Rigidbody* rb, Vector3& position, Quaternion& rotation) const {
  const btTransform& t = impl_->bodies[rb->handle_].body->getWorldTransform();
  position = FromBt(t.getOrigin());
  rotation = FromBt(t.getRotation());
}

// ---- colliders ----

void PhysicsWorld::Add(Collider* c) {
  Impl& m = *impl_;
  const int slot = TakeSlot(m.colliders, m.freeColliders);
  m.colliders[slot].collider = c;
  c->handle_ = slot;
  c->world_ = this;
}

void PhysicsWorld::Remove(Collider* c) {
  Impl& m = *impl_;
  const int slot = c->handle_;
  if (slot < 0 || slot >= static_cast<int>(m.colliders.size()) || m.colliders[slot].collider != c) return;
  m.EndContacts(slot);
  m.DetachCollider(slot);
  m.colliders[slot] = ColliderEntry{};
  c->handle_ = -1;
  c->world_ = nullptr;
  if (m.dispatching) {
    m.deferredFree.push_back(slot);  // keep the slot unused until the calls of this step are done
  } else {
    m.freeColliders.push_back(slot);
    m.FlushExits();
  }
}

void PhysicsWorld::ColliderChanged(Collider* c, bool /*structural*/) {
  if (c->handle_ >= 0) impl_->colliders[c->handle_].dirty = true;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider* c) const {
  const Impl& m = *impl_;
  const ColliderEntry& e = m.colliders[c->handle_];
  const int body = e.dirty ? m.FindOwner(c->transform()) : e.body;
  return body >= 0 ? m.bodies[body].rb : nullptr;
}

}  // namespace platform
