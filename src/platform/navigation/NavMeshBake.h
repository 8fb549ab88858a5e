#pragma once
// Inside the navigation module only (it includes Detour): the mesh's tile-cache layers kept in
// a file between runs.
//
// A bake holds what rasterising produces (the slow part of a build): every heightfield layer
// of the tile cache, uncompressed as the cache stores them. Loading adds them to a fresh tile
// cache and lets Detour build the mesh tiles from them, so carving works on a loaded mesh as on
// a built one and no mesh data from the file reaches Detour's mesh unchecked.
#include <DetourTileCache.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBakeFormat.h"

namespace platform::navdetail {

// What a bake must match to be used.
struct BakeExpect {
  uint64_t inputs = 0;
  uint64_t build = 0;
  int tilesX = 0, tilesZ = 0;
  int layersPerTile = 0;
  int tileSize = 0;  // cells per layer side
  float orig[3] = {0, 0, 0};
  float tileWorld = 0.0f;   // tile side in world units
  float cellSize = 0.0f;
};

// The whole file for every layer in `cache`, in the cache's tile order (the order they were
// added, so loading adds them in the same order and gets the same tile references).
std::vector<unsigned char> SerialiseBake(const dtTileCache& cache, const BakeExpect& expect);

// Checks `bytes` against `expect` and adds its layers to `cache`, which must be freshly
// initialised and empty. False with the reason in `why` (the cache may then hold some layers:
// throw it away).
bool RestoreBake(const unsigned char* bytes, size_t size, const BakeExpect& expect, dtTileCache& cache,
                 std::string& why);

}  // namespace platform::navdetail
