// One frame of physics + navigation for a battle of N animals, our layer against the bare
// libraries doing the same work, in the same run.
//
// The battle: two island grounds side by side; N/2 animals on each, in rows facing the other
// side. Every animal has a dynamic rigid body (frozen rotation) with a capsule on its model
// child, a box trigger of edge 2 around it (its attack range: neighbours' and, in the front
// row, opponents' volumes overlap) and a crowd agent that stepped half a unit forward into its
// attack spot and was halted there, as a fighting animal's agent is. The measured frames are
// the fight itself: every body and agent live, every trigger pair reporting a stay each step.
//
// BM_Layer: Runtime::Step(0.02 s) with our components (one physics step with trigger diffing
//   and OnTriggerStay calls, then one crowd update driving the objects).
// BM_Bare: a btDiscreteDynamicsWorld with the same shapes, trigger objects and grounds plus a
//   dtCrowd with the same agents on the same mesh: crowd update, copy agent positions into the
//   bodies and triggers when they changed, one step, walk the manifolds for touching trigger
//   pairs; an agent within 0.05 of its spot stops (as ours does). Its bodies are built as ours
//   are, a compound holding the capsule: the compound tests its child's tight bounds before the
//   exact test, which skips the near-miss trigger/capsule pairs of neighbours. With a bare
//   capsule instead the bare world is slower than our layer (about 1.15x ours at N = 200), so
//   the compound makes the baseline the stricter one.
// Compare the two at each N (goal: BM_Layer within 1.1x of BM_Bare at N = 400) and each one
// across N (goal: close to linear).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
constexpr int kRows = 10;
constexpr float kSpacing = 1.5f;
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.6f;
constexpr float kTriggerEdge = 2.0f;
constexpr float kTriggerLift = 0.5f;  // above the body origin: clear of the ground
constexpr int kWarmupFrames = 100;  // everyone reaches the attack spot
constexpr int kSettleFrames = 50;   // halted agents come to rest
constexpr float kStepIn = 0.5f;

struct Slot {
  Vector3 start;
  Vector3 target;  // the attack spot, half a unit toward the other side
};

// Animal i of N: side 0 stands at x < 0 facing +x, side 1 mirrored.
std::vector<Slot> Layout(int n) {
  std::vector<Slot> slots;
  for (int i = 0; i < n; ++i) {
    const int side = i % 2, k = i / 2;
    const float x = 1.0f + kSpacing * static_cast<float>(k / kRows);
    const float z = (static_cast<float>(k % kRows) - (kRows - 1) * 0.5f) * kSpacing;
    const float sign = side == 0 ? -1.0f : 1.0f;
    slots.push_back({Vector3(sign * x, kCapsuleHeight * 0.5f, z), Vector3(sign * (x - kStepIn), 0.0f, z)});
  }
  return slots;
}

// ---- our layer ----

struct Counter : Component {
  int stays = 0;
  void OnTriggerStay(Collider*) override { ++stays; }
};

void BuildLayerScene(int n) {
  for (float x : {-25.0f, 25.0f}) {
    auto* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->transform()->position({x, -0.5f, 0});
    ground->AddComponent<BoxCollider>(BoxColliderDef{.size = {50, 1, 50}});
  }
  for (const Slot& s : Layout(n)) {
    auto* animal = GameObject::Create("Animal");
    animal->tag = "Creature";
    animal->transform()->position(s.start);
    animal->AddComponent<Rigidbody>(RigidbodyDef{.constraints = RigidbodyConstraints::FreezeRotation});
    animal->AddComponent<BoxCollider>(BoxColliderDef{.center = {0, kTriggerLift, 0}, .size = Vector3(kTriggerEdge), .isTrigger = true});
    animal->AddComponent<Counter>();
    // Facing stays fixed, as in the bare run, so both see the same trigger boxes.
    auto* agent = animal->AddComponent<NavMeshAgent>(NavMeshAgentDef{.updateRotation = false});
    agent->SetDestination(s.target);
    auto* model = GameObject::Create("Model", animal->transform());
    model->layer = Physics::kAnimalLayer;
    model->AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = kCapsuleRadius, .height = kCapsuleHeight});
  }
}

void BM_Layer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NavMesh::EnsureBuilt();
  Runtime rt;
  BuildLayerScene(n);
  rt.StepFrames(kWarmupFrames, kStep);
  for (auto* go : GameObject::FindGameObjectsWithTag("Creature")) go->GetComponent<NavMeshAgent>()->isStopped(true);
  rt.StepFrames(kSettleFrames, kStep);
  for (auto _ : state) rt.Step(kStep);
  state.counters["contacts"] = rt.GetSystem<PhysicsWorld>()->contactCount();
  state.counters["pairs"] = rt.GetSystem<PhysicsWorld>()->candidatePairCount();
  state.counters["animals"] = n;
}

// ---- the bare libraries ----

struct BareBattle {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(25, 0.5f, 25)};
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
    crowd->init(NavMesh::settings().maxAgents, 3.0f, mesh->navMesh);
    world.setForceUpdateAllAabbs(false);  // as tuned as ours: resting and static bounds stay
    for (float x : {-25.0f, 25.0f}) {
      auto g = std::make_unique<btCollisionObject>();
      g->setCollisionShape(&groundShape);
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
      trigger->forceActivationState(DISABLE_DEACTIVATION);
      trigger->setWorldTransform(pose);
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
      mesh->query->findNearestPoly(target, ext, crowd->getFilter(0), &ref, nearest);
      crowd->requestMoveTarget(idx, ref, nearest);
      agents.push_back(idx);
    }
  }
  ~BareBattle() {
    for (auto& t : triggers) world.removeCollisionObject(t.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& g : grounds) world.removeCollisionObject(g.get());
    dtFreeCrowd(crowd);
  }

  void Frame() {
    crowd->update(kStep, nullptr);
    for (size_t i = 0; i < bodies.size(); ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(agents[i]);
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist2D(ag->npos, ag->targetPos) <= 0.05f)
        crowd->resetMoveTarget(agents[i]);
      const float* p = ag->npos;
      btTransform t = bodies[i]->getWorldTransform();
      if (t.getOrigin().x() == p[0] && t.getOrigin().z() == p[2]) continue;
      t.setOrigin(btVector3(p[0], t.getOrigin().y(), p[2]));
      bodies[i]->setWorldTransform(t);
      bodies[i]->setInterpolationWorldTransform(t);
      bodies[i]->activate();
      t.setOrigin(t.getOrigin() + btVector3(0, kTriggerLift, 0));
      triggers[i]->setWorldTransform(t);
    }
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

void BM_Bare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NavMesh::EnsureBuilt();
  BareBattle battle(n);
  for (int i = 0; i < kWarmupFrames; ++i) battle.Frame();
  for (int idx : battle.agents) battle.crowd->resetMoveTarget(idx);
  for (int i = 0; i < kSettleFrames; ++i) battle.Frame();
  for (auto _ : state) battle.Frame();
  state.counters["contacts"] = battle.touching;
  state.counters["pairs"] = battle.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
  state.counters["animals"] = n;
}

}  // namespace

BENCHMARK(BM_Layer)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
