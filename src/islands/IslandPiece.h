#pragma once
// Every island other than the main island: neutral pieces, floating logs, food islands, coin
// chests and enemy islands. A piece sizes itself when it starts, glides onto the main island
// once picked up (the snapping move), reacts to the main island's tagged volumes (grow the main
// island, mark itself for removal, dock) and shrinks while an enemy island covers it. Its
// decorations are generated at start and handed over to the main island when it is absorbed.
#include <vector>

#include "islands/IslandBase.h"
#include "islands/IslandGround.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

namespace platform {
class Collider;
class SphereCollider;
class TrailRenderer;
}  // namespace platform

namespace game {

class IslandWander;

class IslandPiece : public IslandBase {
 public:
  platform::Ref<platform::Transform> inner;        // ground disc
  platform::Ref<platform::Transform> outer;        // rim
  platform::Ref<platform::Transform> spawnParent;  // where the island's animals stand
  bool isMerged = false;                           // picked up by the main island
  platform::Ref<IslandGround> _islandGround;       // found among the descendants at start
  bool isBossIsland = false;
  platform::Ref<platform::GameObject> bossFX;             // optional
  platform::Ref<IslandWander> islandWander;               // optional
  platform::Ref<platform::TrailRenderer> island_trail;    // optional wake
  platform::Ref<platform::Collider> islandCollider;       // switched together with wandering
  int goldAmount = 0;
  float _step = 0.0f;
  bool _isMoveToMain = false;
  platform::Ref<platform::Transform> _lockTarget;
  bool isMergeToMain = false;
  bool _isDestroyOnMerge = false;
  bool isIslandShrink = false;
  platform::Ref<platform::Transform> envGroup;  // optional: parent of the decorations
  platform::Ref<platform::SphereCollider> _sphereCollider;  // the piece's trigger sphere

  IslandGround* islandGround() const { return _islandGround.get(); }

  // Fits the visuals to IslandScale; a piece sized on its own node hands that size to
  // IslandScale first.
  void UpdateIslandBorder();
  void SetMoveToMainIsland(platform::Transform* mainIslandTransform, bool isChangeGroundColor);
  // One step of the snapping move toward `targetPos`; `isMainIsland` has no effect.
  void MoveTo(const platform::Vector3& targetPos, bool isMainIsland);
  // Wandering and the piece's collider together; the fence the other way.
  void ToggleWander(bool isEnable);

  // ---- decorations ----
  void GenEnvironment();
  void GetEnvironment(platform::Transform* dest, float duration);
  platform::Coroutine OnGetEnvironment(platform::Transform* destination, float duration);
  // True when `pos` is at least 4 units from every node of `envs` other than `root`.
  static bool CheckEnvDistance(const platform::Vector3& pos, const std::vector<platform::Transform*>& envs,
                               const platform::Transform* root);

  // Sizes the visuals, trigger and wake, wires enemy animals, dresses the piece and works out
  // the gold value.
  void Start() override;
  void Update() override;  // the snapping move
  void OnTriggerEnter(platform::Collider* other) override;
  void OnTriggerExit(platform::Collider* other) override;
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
