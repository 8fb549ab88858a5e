// DetourCrowd and DetourTileCache obstacles behind NavMeshAgent and NavMeshObstacle.
//
// Agents live in one dtCrowd per runtime on the process-wide mesh; positions on the crowd are at
// height 0 and only X and Z go back to the objects. An object moved from outside while its
// agent is on (a parent island steering, a push from physics) is followed along the mesh
// surface; a jump further than a few units re-places the agent instead (the crowd has no
// teleport). Obstacles are tile-cache obstacles widened by the mesh's agent radius and reaching
// from below the water plane to above it; one that moved past its threshold is carved anew.
//
// Left out: off-mesh links, areas with costs, obstacle avoidance for non-carving obstacles.
#include "platform/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SlotPool.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshObstacle.h"

namespace platform {

using navdetail::FromDt;
using navdetail::MeshData;
using navdetail::ToDt;

namespace {

constexpr float kFollowEpsilon = 1e-3f;
constexpr float kMaxAgentRadius = 3.0f;
constexpr float kTargetExtents[3] = {4.0f, 1.0f, 4.0f};
constexpr float kTargetSlide = 0.5f;   // a destination moved this little keeps its path
constexpr float kSameTarget = 1e-3f;

struct AgentEntry {
  NavMeshAgent* agent = nullptr;  // nullptr: free slot
  int idx = -1;                   // crowd index, -1 when the crowd had no room
  Vector3 written{0.0f};          // world position last written to the object
  bool moving = false;            // a move request is active (not arrived, not halted)
};

struct ObstacleEntry {
  NavMeshObstacle* obstacle = nullptr;
  std::vector<dtObstacleRef> refs;  // pieces: the tile cache carves at most 8 tiles per obstacle
  bool carved = false;
  bool dirty = true;
  uint64_t stamp = 0;
  Vector3 at{0.0f};
  Vector3 dims{0.0f};
  float yaw = 0.0f;
  float still = 0.0f;  // seconds without a move, for obstacles that carve only when stationary
};

float DistanceXZ(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float HorizontalScale(const Transform* t) {
  const Vector3 s = t->lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.z));
}

}  // namespace

struct NavigationWorld::Impl {
  dtCrowd* crowd = nullptr;
  int meshGeneration = 0;
  std::vector<AgentEntry> agents;
  std::vector<int> freeAgents;
  std::vector<ObstacleEntry> obstacles;
  std::vector<int> freeObstacles;
  bool warnedFull = false;
  bool carveChanged = false;  // the walkable area changed since the last frame

  ~Impl() {
    if (MeshData* m = CurrentMesh()) {
      for (auto& o : obstacles)
        if (o.carved) RemoveCarve(*m, o);
      navdetail::FlushTileCache(*m);
    }
    if (crowd) dtFreeCrowd(crowd);
  }

  // The mesh, with this world's crowd on it; nullptr if the mesh cannot be built.
  MeshData* CurrentMesh() {
    MeshData* m = navdetail::Mesh();
    if (!m) return nullptr;
    if (!crowd || meshGeneration != m->generation) Attach(*m);
    return m;
  }

  // (Re)creates the crowd on the mesh and puts every agent and obstacle back.
  void Attach(MeshData& m) {
    const bool reattach = crowd != nullptr;
    if (crowd) dtFreeCrowd(crowd);
    crowd = dtAllocCrowd();
    const int capacity = std::max(1, NavMesh::settings().maxAgents);
    crowd->init(capacity, std::max(kMaxAgentRadius, NavMesh::settings().agentRadius), m.navMesh);
    meshGeneration = m.generation;
    if (!reattach) return;
    for (auto& o : obstacles) {
      o.carved = false;
      o.refs.clear();
      o.dirty = true;
    }
    for (size_t i = 0; i < agents.size(); ++i)
      if (agents[i].agent) {
        agents[i].idx = -1;
        Place(m, static_cast<int>(i), agents[i].agent->transform()->position());
      }
  }

  dtCrowdAgentParams Params(const NavMeshAgent* a) const {
    const NavMeshAgentDef& d = a->def();
    dtCrowdAgentParams p{};
    p.radius = std::clamp(d.radius * HorizontalScale(a->transform()), 0.05f, kMaxAgentRadius);
    p.height = std::max(d.height, 0.1f);
    p.maxAcceleration = std::max(d.acceleration, 0.0f);
    p.maxSpeed = std::max(d.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 3;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
  }

  // Adds the crowd agent of slot `s` at `position` and writes the snapped position back.
  void Place(MeshData& m, int s, const Vector3& position) {
    AgentEntry& e = agents[s];
    NavMeshAgent* a = e.agent;
    if (e.idx >= 0) crowd->removeAgent(e.idx);
    navdetail::FlushTileCache(m);
    float pos[3] = {position.x, 0.0f, position.z};
    const dtCrowdAgentParams params = Params(a);
    e.idx = crowd->addAgent(pos, &params);
    e.moving = false;
    if (e.idx < 0) {
      if (!warnedFull)
        Log::Warning("navigation: no room for the agent on '" + a->gameObject()->name + "' (" +
                     std::to_string(crowd->getAgentCount()) + " agents)");
      warnedFull = true;
      return;
    }
    const dtCrowdAgent* ag = crowd->getAgent(e.idx);
    Transform* t = a->transform();
    if (ag->state != DT_CROWDAGENT_STATE_INVALID) {
      Vector3 p = t->position();
      p.x = ag->npos[0];
      p.z = ag->npos[2];
      t->position(p);
    }
    e.written = t->position();
    if (a->hasDestination_ && !a->stopped_) Request(m, s);
  }

  // Destinations are often set every frame: a standing agent asked to stay, or a target that
  // moves a little (a chased animal, a point riding an island). Neither needs a fresh path
  // search, which would also throw away the agent's corridor and its gathered walls.
  bool Request(MeshData& m, int s) {
    AgentEntry& e = agents[s];
    if (e.idx < 0) return false;
    dtCrowdAgent* ag = crowd->getEditableAgent(e.idx);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
    const Vector3& d = e.agent->destination_;
    float target[3] = {d.x, 0.0f, d.z};
    dtPolyRef ref = 0;
    float nearest[3];
    m.query->findNearestPoly(target, kTargetExtents, crowd->getFilter(0), &ref, nearest);
    if (!ref) return false;
    // Already there: a new walk would arrive in the same frame without a step (see Brake).
    if (!e.moving && dtVdist2D(ag->npos, nearest) <= ArriveDistance(e)) return true;
    if (e.moving && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        dtVdist2DSqr(ag->targetPos, nearest) <= kTargetSlide * kTargetSlide && SlideTarget(m, ag, nearest))
      return true;
    if (!crowd->requestMoveTarget(e.idx, ref, nearest)) return false;
    e.moving = true;
    return true;
  }

  static float ArriveDistance(const AgentEntry& e) { return std::max(e.agent->def_.stoppingDistance, 0.05f); }

  // Moves the end of a complete path to `to` along the mesh; false when the mesh does not let
  // it get there.
  bool SlideTarget(MeshData& m, dtCrowdAgent* ag, const float* to) {
    if (dtVdist2DSqr(ag->targetPos, to) < kSameTarget * kSameTarget) return true;
    if (!ag->corridor.moveTargetPosition(to, m.query, crowd->getFilter(0))) return false;
    if (dtVdist2DSqr(ag->corridor.getTarget(), to) > kSameTarget * kSameTarget) return false;
    ag->targetRef = ag->corridor.getLastPoly();
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    return true;
  }

  void Follow(MeshData& m, int s, const Vector3& p) {
    AgentEntry& e = agents[s];
    dtCrowdAgent* ag = crowd->getEditableAgent(e.idx);
    const float jump = DistanceXZ(p, FromDt(ag->npos));
    if (ag->state == DT_CROWDAGENT_STATE_INVALID || jump > 2.0f + ag->params.radius) {
      Place(m, s, p);
      return;
    }
    float target[3] = {p.x, 0.0f, p.z};
    if (!ag->corridor.movePosition(target, m.query, crowd->getFilter(0))) {
      Place(m, s, p);  // its polygon went with a carve: start again from here
      return;
    }
    dtVcopy(ag->npos, ag->corridor.getPos());
    e.written = p;
  }

  float Remaining(const AgentEntry& e) const {
    if (e.idx < 0 || !e.moving) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = crowd->getAgent(e.idx);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    const float* target = ag->corridor.getTarget();
    if (ag->ncorners == 0) return dtVdist2D(ag->npos, target);
    float total = dtVdist2D(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i) total += dtVdist2D(ag->cornerVerts + 3 * (i - 1), ag->cornerVerts + 3 * i);
    const float* last = ag->cornerVerts + 3 * (ag->ncorners - 1);
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) total += dtVdist2D(last, target);
    return total;
  }

  // ---- obstacles ----

  void RemoveCarve(MeshData& m, ObstacleEntry& o) {
    carveChanged |= o.carved;
    for (dtObstacleRef ref : o.refs)
      if (dtStatusDetail(m.tileCache->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
        navdetail::FlushTileCache(m);
        m.tileCache->removeObstacle(ref);
      }
    o.carved = false;
    o.refs.clear();
  }

  // Adds one tile-cache obstacle, making room in the request queue once if it is full.
  bool AddPiece(MeshData& m, ObstacleEntry& o, const float* at, const float* half, float yaw, float radius) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      dtObstacleRef ref = 0;
      const dtStatus status = half ? m.tileCache->addBoxObstacle(at, half, yaw, &ref)
                                   : m.tileCache->addObstacle(at, radius, 3.0f, &ref);
      if (dtStatusSucceed(status)) {
        o.refs.push_back(ref);
        return true;
      }
      if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Log::Warning("navigation: cannot carve the obstacle on '" + o.obstacle->gameObject()->name +
                     "' (too many obstacles)");
        return false;
      }
      navdetail::FlushTileCache(m);
    }
    return false;
  }

  void Carve(MeshData& m, ObstacleEntry& o) {
    const NavMeshObstacleDef& d = o.obstacle->def();
    const float inflate = m.obstacleInflation;
    const float limit = NavMesh::settings().halfExtent;
    const float reach = std::max({o.dims.x, o.dims.z, o.dims.y}) + inflate;
    if (std::fabs(o.at.x) - reach > limit || std::fabs(o.at.z) - reach > limit) return;  // touches no tile
    if (d.shape == NavMeshObstacleShape::Box) {
      // Pieces no wider than half a tile touch at most 2 x 2 tiles at any angle.
      const dtTileCacheParams* tp = m.tileCache->getParams();
      const float piece = 0.5f * static_cast<float>(tp->width) * tp->cs;
      const float hx = o.dims.x + inflate, hz = o.dims.z + inflate;
      const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * hx / piece)));
      const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * hz / piece)));
      const float half[3] = {hx / static_cast<float>(nx), 2.0f, hz / static_cast<float>(nz)};
      const float c = std::cos(o.yaw), sn = std::sin(o.yaw);
      for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
          // Piece centre in the box's frame, turned by the box's heading (x right, z forward).
          const float lx = -hx + half[0] * static_cast<float>(2 * i + 1);
          const float lz = -hz + half[2] * static_cast<float>(2 * k + 1);
          const float at[3] = {o.at.x + lx * c + lz * sn, 0.0f, o.at.z - lx * sn + lz * c};
          if (!AddPiece(m, o, at, half, o.yaw, 0.0f)) break;
        }
    } else {
      const float bottom[3] = {o.at.x, -1.5f, o.at.z};
      AddPiece(m, o, bottom, nullptr, 0.0f, o.dims.x + inflate);
    }
    o.carved = !o.refs.empty();
    carveChanged |= o.carved;
  }

  void SyncObstacle(MeshData& m, ObstacleEntry& o) {
    NavMeshObstacle* ob = o.obstacle;
    if (!ob->def().carving) {
      if (o.carved) RemoveCarve(m, o);
      o.dirty = false;
      return;
    }
    Transform* t = ob->transform();
    const uint64_t stamp = t->changeStamp();
    const NavMeshObstacleDef& d = ob->def();
    if (d.carveOnlyStationary) {
      if (stamp != o.stamp) {
        o.stamp = stamp;
        o.still = 0.0f;
        if (o.carved) RemoveCarve(m, o);
        return;
      }
      if (o.carved && !o.dirty) return;
      o.still += Time::deltaTime();
      if (o.still < d.carvingTimeToStationary) return;
    } else {
      if (!o.dirty && stamp == o.stamp) return;
      o.stamp = stamp;
    }
    const Vector3 at = t->TransformPoint(d.center);
    const Vector3 s = t->lossyScale();
    Vector3 dims;
    if (d.shape == NavMeshObstacleShape::Box) {
      dims = glm::abs(d.size * s) * 0.5f;
    } else {
      dims = Vector3(d.radius * HorizontalScale(t), d.height * std::fabs(s.y), 0.0f);
    }
    const Vector3 f = t->forward();
    const float yaw = std::atan2(f.x, f.z);
    if (o.carved && !o.dirty && DistanceXZ(at, o.at) <= d.carvingMoveThreshold && std::fabs(yaw - o.yaw) < 0.05f &&
        glm::length(dims - o.dims) < 1e-3f)
      return;
    o.dirty = false;
    if (o.carved) RemoveCarve(m, o);
    o.at = at;
    o.dims = dims;
    o.yaw = yaw;
    Carve(m, o);
  }

  // ---- the frame ----

  void Frame() {
    MeshData* m = CurrentMesh();
    if (!m) return;
    for (auto& o : obstacles)
      if (o.obstacle) SyncObstacle(*m, o);
    navdetail::FlushTileCache(*m);  // the crowd must see this frame's carving
    if (carveChanged) {
      // An agent whose ground was carved away (or that was put onto a carve) is off the mesh
      // and the crowd never brings it back: try again where its object stands.
      carveChanged = false;
      for (size_t s = 0; s < agents.size(); ++s) {
        AgentEntry& e = agents[s];
        if (e.agent && e.idx >= 0 && crowd->getAgent(e.idx)->state == DT_CROWDAGENT_STATE_INVALID)
          Place(*m, static_cast<int>(s), e.agent->transform()->position());
      }
    }

    for (size_t s = 0; s < agents.size(); ++s) {
      AgentEntry& e = agents[s];
      if (!e.agent || e.idx < 0) continue;
      const Vector3 p = e.agent->transform()->position();
      if (DistanceXZ(p, e.written) > kFollowEpsilon) Follow(*m, static_cast<int>(s), p);
    }

    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    for (auto& e : agents)
      if (e.agent && e.idx >= 0 && e.moving) Brake(e);
    crowd->update(dt, nullptr);

    for (size_t s = 0; s < agents.size(); ++s) {
      AgentEntry& e = agents[s];
      if (!e.agent || e.idx < 0) continue;
      const dtCrowdAgent* ag = crowd->getAgent(e.idx);
      if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
      NavMeshAgent* a = e.agent;
      Transform* t = a->transform();
      Vector3 p = t->position();
      // A standing agent leaves its object untouched, so a resting body can sleep.
      if (p.x != ag->npos[0] || p.z != ag->npos[2]) {
        p.x = ag->npos[0];
        p.z = ag->npos[2];
        t->position(p);
        e.written = t->position();
      }
      if (a->def_.updateRotation) Turn(t, FromDt(ag->vel), a->def_.angularSpeed * dt);
      if (e.moving && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
          Remaining(e) <= ArriveDistance(e)) {
        crowd->resetMoveTarget(e.idx);  // arrived: decelerate and stand
        e.moving = false;
      }
    }
  }

  // Caps the speed so the agent can still stop at its stopping distance with its acceleration
  // (the crowd itself only slows down in the last agent radius or two).
  void Brake(AgentEntry& e) {
    const NavMeshAgentDef& d = e.agent->def_;
    float cap = d.speed;
    const float remaining = Remaining(e);
    if (std::isfinite(remaining)) {
      const float room = std::max(remaining - d.stoppingDistance, 0.0f);
      cap = std::min(cap, std::sqrt(2.0f * 0.8f * d.acceleration * room));
    }
    const dtCrowdAgent* ag = crowd->getAgent(e.idx);
    if (std::fabs(ag->params.maxSpeed - cap) < 1e-3f) return;
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = cap;
    crowd->updateAgentParameters(e.idx, &p);
  }

  // Turns toward the direction of motion by at most `maxDegrees`.
  static void Turn(Transform* t, const Vector3& velocity, float maxDegrees) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < 0.01f || maxDegrees <= 0.0f) return;
    const float yaw = std::atan2(velocity.x, velocity.z);
    const Quaternion target = glm::angleAxis(yaw, kVectorUp);
    const Quaternion current = t->rotation();
    const float cosHalf = std::min(1.0f, std::fabs(glm::dot(current, target)));
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    if (angle < 1e-3f) return;
    t->rotation(glm::slerp(current, target, std::min(1.0f, maxDegrees / angle)));
  }
};

// ---- NavigationWorld ----

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}
NavigationWorld::~NavigationWorld() = default;

NavigationWorld* NavigationWorld::Get() {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  if (auto* w = rt->GetSystem<NavigationWorld>()) return w;
  if (!NavMesh::EnsureBuilt()) return nullptr;
  return rt->AddSystem<NavigationWorld>(kSystemOrder);
}

void NavigationWorld::AfterUpdate() { impl_->Frame(); }
void NavigationWorld::Shutdown() {}

int NavigationWorld::agentCount() const {
  return static_cast<int>(
      std::count_if(impl_->agents.begin(), impl_->agents.end(), [](const AgentEntry& e) { return e.agent && e.idx >= 0; }));
}

int NavigationWorld::obstacleCount() const {
  return static_cast<int>(
      std::count_if(impl_->obstacles.begin(), impl_->obstacles.end(), [](const ObstacleEntry& o) { return o.carved; }));
}

void NavigationWorld::FlushCarving() {
  MeshData* m = impl_->CurrentMesh();
  if (!m) return;
  for (auto& o : impl_->obstacles)
    if (o.obstacle) impl_->SyncObstacle(*m, o);
  navdetail::FlushTileCache(*m);
}

// ---- agents ----

void NavigationWorld::Add(NavMeshAgent* a) {
  Impl& w = *impl_;
  MeshData* m = w.CurrentMesh();
  const int s = TakeSlot(w.agents, w.freeAgents);
  w.agents[s].agent = a;
  w.agents[s].written = a->transform()->position();
  a->handle_ = s;
  a->world_ = this;
  if (m) w.Place(*m, s, a->transform()->position());
}

void NavigationWorld::Remove(NavMeshAgent* a) {
  Impl& w = *impl_;
  const int s = a->handle_;
  if (s < 0 || s >= static_cast<int>(w.agents.size()) || w.agents[s].agent != a) return;
  if (w.agents[s].idx >= 0 && w.crowd) w.crowd->removeAgent(w.agents[s].idx);
  w.agents[s] = AgentEntry{};
  w.freeAgents.push_back(s);
  a->handle_ = -1;
  a->world_ = nullptr;
}

void NavigationWorld::ParamsChanged(NavMeshAgent* a) {
  const AgentEntry& e = impl_->agents[a->handle_];
  if (e.idx < 0) return;
  const dtCrowdAgentParams p = impl_->Params(a);
  impl_->crowd->updateAgentParameters(e.idx, &p);
}

bool NavigationWorld::RequestMove(NavMeshAgent* a) {
  MeshData* m = impl_->CurrentMesh();
  return m && impl_->Request(*m, a->handle_);
}

void NavigationWorld::Halt(NavMeshAgent* a, bool halted) {
  AgentEntry& e = impl_->agents[a->handle_];
  if (e.idx < 0) return;
  if (halted) {
    impl_->crowd->resetMoveTarget(e.idx);
    e.moving = false;
  } else if (a->hasDestination_) {
    RequestMove(a);
  }
}

bool NavigationWorld::Warp(NavMeshAgent* a, const Vector3& position) {
  MeshData* m = impl_->CurrentMesh();
  if (!m) return false;
  impl_->Place(*m, a->handle_, position);
  return OnMesh(a);
}

bool NavigationWorld::OnMesh(const NavMeshAgent* a) const {
  const AgentEntry& e = impl_->agents[a->handle_];
  return e.idx >= 0 && impl_->crowd->getAgent(e.idx)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavigationWorld::HasPath(const NavMeshAgent* a) const {
  const AgentEntry& e = impl_->agents[a->handle_];
  return e.idx >= 0 && e.moving && impl_->crowd->getAgent(e.idx)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavigationWorld::PathPending(const NavMeshAgent* a) const {
  const AgentEntry& e = impl_->agents[a->handle_];
  if (e.idx < 0 || !e.moving) return false;
  const unsigned char state = impl_->crowd->getAgent(e.idx)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavigationWorld::Partial(const NavMeshAgent* a) const {
  const AgentEntry& e = impl_->agents[a->handle_];
  return e.idx >= 0 && impl_->crowd->getAgent(e.idx)->partial;
}

float NavigationWorld::Remaining(const NavMeshAgent* a) const { return impl_->Remaining(impl_->agents[a->handle_]); }

Vector3 NavigationWorld::Velocity(const NavMeshAgent* a) const {
  const AgentEntry& e = impl_->agents[a->handle_];
  if (e.idx < 0) return Vector3(0.0f);
  const float* v = impl_->crowd->getAgent(e.idx)->vel;
  return Vector3(v[0], 0.0f, v[2]);
}

Vector3 NavigationWorld::Position(const NavMeshAgent* a) const {
  const AgentEntry& e = impl_->agents[a->handle_];
  Vector3 p = a->transform()->position();
  if (e.idx >= 0) {
    const float* n = impl_->crowd->getAgent(e.idx)->npos;
    p.x = n[0];
    p.z = n[2];
  }
  return p;
}

void NavigationWorld::Corners(const NavMeshAgent* a, std::vector<Vector3>& out) const {
  out.clear();
  const AgentEntry& e = impl_->agents[a->handle_];
  MeshData* m = navdetail::Mesh();
  if (!m || e.idx < 0 || !e.moving) return;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(e.idx);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  constexpr int kMax = 256;
  float straight[kMax * 3];
  int n = 0;
  m->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                             straight, nullptr, nullptr, &n, kMax);
  const float y = a->transform()->position().y;
  for (int i = 0; i < n; ++i) out.emplace_back(straight[3 * i], y, straight[3 * i + 2]);
}

// ---- obstacles ----

void NavigationWorld::Add(NavMeshObstacle* o) {
  Impl& w = *impl_;
  const int s = TakeSlot(w.obstacles, w.freeObstacles);
  w.obstacles[s].obstacle = o;
  o->handle_ = s;
  o->world_ = this;
}

void NavigationWorld::Remove(NavMeshObstacle* o) {
  Impl& w = *impl_;
  const int s = o->handle_;
  if (s < 0 || s >= static_cast<int>(w.obstacles.size()) || w.obstacles[s].obstacle != o) return;
  if (w.obstacles[s].carved)
    if (MeshData* m = w.CurrentMesh()) w.RemoveCarve(*m, w.obstacles[s]);
  w.obstacles[s] = ObstacleEntry{};
  w.freeObstacles.push_back(s);
  o->handle_ = -1;
  o->world_ = nullptr;
}

void NavigationWorld::ObstacleChanged(NavMeshObstacle* o) { impl_->obstacles[o->handle_].dirty = true; }

bool NavigationWorld::Carving(const NavMeshObstacle* o) const { return impl_->obstacles[o->handle_].carved; }

}  // namespace platform
