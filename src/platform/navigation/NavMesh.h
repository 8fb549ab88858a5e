#pragma once
// The walkable navigation mesh: a flat square at height 0 (the water plane the islands float
// on), built once per process and kept across scene loads and runtimes. Carving obstacles cut
// holes into it (NavMeshObstacle); agents walk on it (NavMeshAgent).
//
// Building the default 400 x 400 square takes a noticeable fraction of a second; it happens on
// first use, or earlier through EnsureBuilt(). What the build rasterised is then kept in a bake
// file in the data folder, keyed by the settings and by this build of the game and its
// navigation library; later processes load it in a tenth of the time. A bake that is damaged or was
// made with other settings or by another build is ignored with one warning, and the mesh is
// built and baked anew. Without a data folder the mesh is built every time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace platform {

struct NavMeshSettings {
  float halfExtent = 200.0f;  // the square spans -halfExtent..+halfExtent on X and Z [> 0]
  float cellSize = 0.3f;      // horizontal resolution, world units
  float cellHeight = 0.2f;
  // Cells per tile side; tileSize + 2 x border must stay <= 255. Small, because a carving
  // obstacle that moves (an animal standing on a moving island) rebuilds its tiles every frame.
  int tileSize = 24;
  float agentRadius = 0.5f;   // the mesh keeps this far from its edge; obstacles grow by it
  float agentHeight = 2.0f;
  int maxAgents = 512;        // per runtime
  int maxObstacles = 2048;    // carving at once

  bool operator==(const NavMeshSettings&) const = default;
};

enum class NavMeshPathStatus {
  PathComplete,  // reaches the destination
  PathPartial,   // ends at the reachable point nearest to it
  PathInvalid,   // no path
};

class NavMesh {
 public:
  // Takes effect at the next build; a mesh already built with other settings is rebuilt
  // (agents and obstacles of live runtimes are put back on the new mesh).
  static void Configure(const NavMeshSettings& settings);
  static const NavMeshSettings& settings();

  // Builds the mesh if it is not built yet; false (and an error in the log) if building failed.
  static bool EnsureBuilt();
  static bool isBuilt();
  // Number of times the mesh was made (built or loaded from the bake) in this process, and how
  // long the last one took.
  static int buildCount();
  static double lastBuildSeconds();
  // True when the current mesh was loaded from the bake rather than built.
  static bool loadedFromBake();
  // The bake file ("navmesh.bake" in the data folder); empty without a data folder.
  static std::string bakePath();
  // What a bake must be keyed with to be used for the current settings by this build (it hashes
  // the settings that shape the mesh, the library's data versions and one tile rasterised
  // afresh); 0 when the settings are out of range.
  static uint64_t bakeKey();
  // Drops the mesh: the next use loads or builds it again (live runtimes are put back on it).
  static void Reload();
  // Replaces the mesh by the one baked in `bytes` (the contents of a bake file) for the current
  // settings. False with the reason in `why` when the bytes are not a usable bake; the mesh is
  // then unloaded, and the next use loads or builds it as usual.
  static bool LoadBake(const std::vector<unsigned char>& bytes, std::string& why);

  // Nearest walkable point within `maxDistance` (horizontally) of `position`; the result is at
  // height 0. False if there is none.
  static bool SamplePosition(const Vector3& position, float maxDistance, Vector3& hit);
  // Corner points of the shortest path from `from` to `to` on the water plane, both ends
  // included. Carving that is still pending is applied first.
  static NavMeshPathStatus CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
};

}  // namespace platform
