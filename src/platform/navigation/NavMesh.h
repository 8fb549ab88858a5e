#pragma once
// The walkable navigation mesh: a flat square at height 0 (the water plane the islands float
// on), built once per process and kept across scene loads and runtimes. Carving obstacles cut
// holes into it (NavMeshObstacle); agents walk on it (NavMeshAgent).
//
// Building the default 400 x 400 square takes a noticeable fraction of a second; it happens on
// first use, or earlier through EnsureBuilt().
#include <vector>

#include "platform/core/Types.h"

namespace platform {

struct NavMeshSettings {
  float halfExtent = 200.0f;  // the square spans -halfExtent..+halfExtent on X and Z [> 0]
  float cellSize = 0.3f;      // horizontal resolution, world units
  float cellHeight = 0.2f;
  int tileSize = 48;          // cells per tile side; tileSize + 2 x border must stay <= 255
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
  // Number of builds so far in this process, and how long the last one took.
  static int buildCount();
  static double lastBuildSeconds();

  // Nearest walkable point within `maxDistance` (horizontally) of `position`; the result is at
  // height 0. False if there is none.
  static bool SamplePosition(const Vector3& position, float maxDistance, Vector3& hit);
  // Corner points of the shortest path from `from` to `to` on the water plane, both ends
  // included. Carving that is still pending is applied first.
  static NavMeshPathStatus CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
};

}  // namespace platform
