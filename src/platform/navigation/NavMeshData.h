#pragma once
// Inside the navigation module only (it includes Detour): the process-wide mesh objects.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include "platform/core/Types.h"
#include "platform/navigation/NavMesh.h"

namespace platform::navdetail {

// Polygon flag every walkable polygon carries; the query filters include it.
constexpr unsigned short kWalkableFlag = 1;

struct MeshData {
  dtTileCache* tileCache = nullptr;
  dtNavMesh* navMesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  float obstacleInflation = 0.5f;  // agent radius added around obstacles
  int generation = 0;              // bumped by every build
};

// The built mesh, building it first if needed; nullptr if building failed.
MeshData* Mesh();
// Applies pending carving: rebuilds affected tiles until the tile cache is up to date.
void FlushTileCache(MeshData& mesh);

inline void ToDt(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 FromDt(const float* v) { return Vector3(v[0], v[1], v[2]); }

}  // namespace platform::navdetail
