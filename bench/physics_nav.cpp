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

#include <memory>
#include <vector>

#include "BareBattle.h"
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

using namespace barebattle;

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
