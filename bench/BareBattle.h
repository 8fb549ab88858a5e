/*
 * Plays a fixed battle straight on Bullet and Detour, one time step per call. The layout gives
 * start and target points, the constructor turns them into bodies, trigger boxes and crowd agents
 * that share one index, and from then on the agents lead: a frame moves the crowd, copies changed
 * positions into the physics objects, steps the world and counts touching trigger manifolds. The
 * navigation mesh has to exist before construction, since the crowd and the target lookup read it.
 */
#pragma once
// The bare libraries' battle: N animals as dynamic Bullet bodies with trigger boxes and Detour
// crowd agents, two rows facing each other on two grounds, stepped without any of our layers.
// The baseline the physics/navigation and game-frame benchmarks measure against.
#include <btBulletDynamicsCommon.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshData.h"

namespace barebattle {

using platform::Vector3;
using platform::NavMesh;
namespace navdetail = platform::navdetail;

constexpr float kStep = 0.02f;
constexpr int kRows = 10;
constexpr float kSpacing = 1.5f;
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.6f;
constexpr float kTriggerEdge = 2.0f;
constexpr float kTriggerLift = 0.5f;  // above the body origin: clear of the ground
constexpr int kWarmupFrames = 100;  // everyone reaches the attack spot
constexpr int kSettleFrames = 50;   // halted agents come to rest
constexpr float kStepIn = 0.5f;

// start is the body's origin, half a capsule above the ground (y = 0.8); target lies at y = 0.
struct Slot {
  Vector3 start;
  Vector3 target;  // the attack spot, half a unit toward the other side
};

// Animal i of N: side 0 stands at x < 0 facing +x, side 1 mirrored.
std::vector<Slot> Layout(int n) {
  std::vector<Slot> slots;
  for (int i = 0; i < n; ++i) {
    const int side = i % 2, k = i / 2;
    // Columns of ten run outward from the middle, with rows centred on z = 0. For i = 23: side 1,
    // k = 11, x = 1 + 1.5 = 2.5, z = (1 - 4.5) * 1.5 = -5.25, target x = 2.0.
    const float x = 1.0f + kSpacing * static_cast<float>(k / kRows);
    const float z = (static_cast<float>(k % kRows) - (kRows - 1) * 0.5f) * kSpacing;
    const float sign = side == 0 ? -1.0f : 1.0f;
    slots.push_back({Vector3(sign * x, kCapsuleHeight * 0.5f, z), Vector3(sign * (x - kStepIn), 0.0f, z)});
  }
  return slots;
}


// Reverse destruction order matters: the shapes outlive the objects using them, and the world goes
// before the solver, broadphase, dispatcher and configuration it points to.
struct BareBattle {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(25, 0.5f, 25)};
  // Bullet's capsule height leaves out the round caps: 1.6 - 2 * 0.4 = 0.8.
  btCapsuleShape capsule{kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius};
  btCompoundShape bodyShape{true, 1};
  btBoxShape triggerShape{btVector3(kTriggerEdge, kTriggerEdge, kTriggerEdge) * 0.5f};
  std::vector<std::unique_ptr<btCollisionObject>> grounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;
  dtCrowd* crowd = dtAllocCrowd();
  std::vector<int> agents;
  int touching = 0;

  explicit BareBattle(int n) {
    navdetail::MeshData* mesh = navdetail::Mesh();
    // n has to stay within maxAgents: addAgent gives -1 once the crowd is full, and Frame looks
    // agents up by that index.
    crowd->init(NavMesh::settings().maxAgents, 3.0f, mesh->navMesh);
    world.setForceUpdateAllAabbs(false);  // as tuned as ours: resting and static bounds stay
    for (float x : {-25.0f, 25.0f}) {
      auto g = std::make_unique<btCollisionObject>();
      g->setCollisionShape(&groundShape);
      // Half height 0.5 at y = -0.5 puts the top at y = 0; half width 25 makes the two grounds
      // meet at x = 0.
      g->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, -0.5f, 0)));
      g->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(g.get(), 1, -1);
      grounds.push_back(std::move(g));
    }
    bodyShape.addChildShape(btTransform::getIdentity(), &capsule);
    btVector3 inertia;
    bodyShape.calculateLocalInertia(1.0f, inertia);
    for (const Slot& s : Layout(n)) {
      const btTransform pose(btQuaternion::getIdentity(), btVector3(s.start.x, s.start.y, s.start.z));
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bodyShape, inertia);
      info.m_startWorldTransform = pose;
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(btVector3(0, 0, 0));
      world.addRigidBody(body.get(), 1, -1);
      auto trigger = std::make_unique<btCollisionObject>();
      trigger->setCollisionShape(&triggerShape);
      trigger->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // World bounds are refreshed for active objects only, so a trigger that fell asleep would
      // keep stale bounds.
      trigger->forceActivationState(DISABLE_DEACTIVATION);
      trigger->setWorldTransform(pose);
      // Marks triggers for the count in Frame; bodies and grounds keep Bullet's default of -1.
      trigger->setUserIndex(1);
      world.addCollisionObject(trigger.get(), 1, -1);
      // The trigger follows its own body only, never collides with it.
      trigger->setIgnoreCollisionCheck(body.get(), true);
      bodies.push_back(std::move(body));
      triggers.push_back(std::move(trigger));

      dtCrowdAgentParams p{};
      p.radius = 0.5f;
      p.height = 2.0f;
      p.maxAcceleration = 8.0f;
      p.maxSpeed = 3.5f;
      p.collisionQueryRange = p.radius * 12.0f;
      p.pathOptimizationRange = p.radius * 30.0f;
      p.separationWeight = 2.0f;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                      DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
      p.obstacleAvoidanceType = 3;
      float at[3] = {s.start.x, 0.0f, s.start.z};
      const int idx = crowd->addAgent(at, &p);
      float target[3] = {s.target.x, 0.0f, s.target.z}, nearest[3];
      const float ext[3] = {4, 1, 4};
      dtPolyRef ref = 0;
      // ref stays 0 if no polygon lies within the search box, and requestMoveTarget then refuses
      // the request.
      mesh->query->findNearestPoly(target, ext, crowd->getFilter(0), &ref, nearest);
      crowd->requestMoveTarget(idx, ref, nearest);
      agents.push_back(idx);
    }
  }
  ~BareBattle() {
    // The world holds plain pointers, so objects leave it before their owners free them.
    for (auto& t : triggers) world.removeCollisionObject(t.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& g : grounds) world.removeCollisionObject(g.get());
    dtFreeCrowd(crowd);
  }

  void Frame() {
    crowd->update(kStep, nullptr);
    for (size_t i = 0; i < bodies.size(); ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(agents[i]);
      // The state is tested first because targetPos means nothing without a valid target; the
      // reset clears that state, so an arrived agent halts once.
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist2D(ag->npos, ag->targetPos) <= 0.05f)
        crowd->resetMoveTarget(agents[i]);
      const float* p = ag->npos;
      btTransform t = bodies[i]->getWorldTransform();
      // Height stays with physics, while x and z follow the agent, undoing any sideways push. An
      // unmoved pair is skipped, so its body may sleep.
      if (t.getOrigin().x() == p[0] && t.getOrigin().z() == p[2]) continue;
      t.setOrigin(btVector3(p[0], t.getOrigin().y(), p[2]));
      bodies[i]->setWorldTransform(t);
      bodies[i]->setInterpolationWorldTransform(t);
      // Setting a transform does not wake a sleeping body.
      bodies[i]->activate();
      t.setOrigin(t.getOrigin() + btVector3(0, kTriggerLift, 0));
      triggers[i]->setWorldTransform(t);
    }
    // Zero substeps makes Bullet take exactly one step of kStep, with no time carried over.
    world.stepSimulation(kStep, 0, kStep);
    touching = 0;
    const int m = dispatcher.getNumManifolds();
    for (int i = 0; i < m; ++i) {
      const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
      if (!(pm->getBody0()->getUserIndex() == 1 || pm->getBody1()->getUserIndex() == 1)) continue;
      for (int c = 0; c < pm->getNumContacts(); ++c)
        if (pm->getContactPoint(c).getDistance() <= 0) {
          ++touching;
          break;
        }
    }
  }
};


}  // namespace barebattle
