#include "islands/IslandSaveCollider.h"

#include "animals/BaseAnimal.h"
#include "islands/IslandControl.h"
#include "islands/IslandSave.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/SphereCollider.h"

namespace game {

void IslandSaveCollider::Start() { _sphereCollider = GetComponent<platform::SphereCollider>(); }

void IslandSaveCollider::OnTriggerEnter(platform::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("helpCreature")) return;
  IslandControl* main = IslandControl::Instance.get();
  if (!main) return;
  platform::GameObject* go = other->gameObject();
  if (auto* record = go->GetComponent<IslandSave>()) {
    // A piece's animal spot or a log: an animal that found no room goes with its carrier.
    main->GetSaveCreature(record);
    platform::Destroy(go);
    return;
  }
  auto* swimmer = go->GetComponent<BaseAnimal>();
  if (!swimmer) {
    platform::Log::Warning("IslandSaveCollider: \"" + go->name + "\" is tagged helpCreature but is no animal");
    return;
  }
  // An animal in the water: it gets a record here, and is never rescued twice.
  auto* record = gameObject()->AddComponent<IslandSave>();
  record->CreatureTransform = swimmer;
  go->tag = "Creature";
  main->GetSaveCreature(record);
}

void IslandSaveCollider::WriteState(platform::Json& out) const {
  out["_sphereCollider"] = platform::PathOf(_sphereCollider.get());
  out["radius"] = _sphereCollider ? platform::Json(_sphereCollider->radius()) : platform::Json(nullptr);
}

}  // namespace game
