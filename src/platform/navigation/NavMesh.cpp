// Building the flat navigation mesh as a Recast/Detour tile cache.
//
// The walkable surface is one square of two triangles at height 0. Each tile is rasterised with
// a border of (walkable radius + 3) cells, filtered, eroded by the agent radius and cut into
// heightfield layers; the layers go into the tile cache (stored uncompressed: the mesh is small
// and rebuilding a tile after carving is what has to be quick), and every tile is then built
// into the Detour mesh. The mesh has no detail mesh: heights come from the objects.
#include "platform/navigation/NavMesh.h"

#include <Recast.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshData.h"

namespace platform {

namespace navdetail {
namespace {

struct PassThroughCompressor : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressed, int* compressedSize) override {
    if (bufferSize > maxCompressed) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Without flags the query filter rejects every polygon.
struct FlagPolygons : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i)
      polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0;
  }
};

struct BuildConfig {
  float cs, ch;
  int tileSize, border;
  int walkableHeight, walkableClimb, walkableRadius;
  float bmin[3], bmax[3];
  int tilesX, tilesZ;
};

struct State {
  NavMeshSettings settings;
  bool configuredSinceBuild = false;
  MeshData mesh;
  bool built = false;
  bool failed = false;
  int builds = 0;
  double lastSeconds = 0.0;
  dtTileCacheAlloc alloc;
  PassThroughCompressor compressor;
  FlagPolygons process;

  ~State() { Free(); }
  void Free() {
    if (mesh.query) dtFreeNavMeshQuery(mesh.query);
    if (mesh.tileCache) dtFreeTileCache(mesh.tileCache);
    if (mesh.navMesh) dtFreeNavMesh(mesh.navMesh);
    mesh.query = nullptr;
    mesh.tileCache = nullptr;
    mesh.navMesh = nullptr;
    built = false;
  }
};

State& S() {
  static State state;
  return state;
}

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Log2(int v) {
  int r = 0;
  while ((1 << r) < v) ++r;
  return r;
}

// Rasterises tile (tx, tz) and adds its layers to the tile cache.
bool RasteriseTile(const BuildConfig& c, const NavMeshSettings& s, int tx, int tz, dtTileCache& cache) {
  rcContext ctx(false);
  const float tileWorld = static_cast<float>(c.tileSize) * c.cs;
  const float borderWorld = static_cast<float>(c.border) * c.cs;
  float tbmin[3] = {c.bmin[0] + static_cast<float>(tx) * tileWorld - borderWorld, c.bmin[1],
                    c.bmin[2] + static_cast<float>(tz) * tileWorld - borderWorld};
  float tbmax[3] = {c.bmin[0] + static_cast<float>(tx + 1) * tileWorld + borderWorld, c.bmax[1],
                    c.bmin[2] + static_cast<float>(tz + 1) * tileWorld + borderWorld};
  const int size = c.tileSize + 2 * c.border;

  struct Owned {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    ~Owned() {
      rcFreeHeightField(hf);
      rcFreeCompactHeightfield(chf);
      rcFreeHeightfieldLayerSet(lset);
    }
  } o;
  if (!o.hf || !o.chf || !o.lset) return false;
  if (!rcCreateHeightfield(&ctx, *o.hf, size, size, tbmin, tbmax, c.cs, c.ch)) return false;

  const float h = s.halfExtent;
  // Counter-clockwise seen from above, so the triangles face up.
  const float verts[] = {-h, 0, -h, h, 0, -h, h, 0, h, -h, 0, h};
  const int tris[] = {0, 3, 1, 1, 3, 2};
  const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *o.hf, c.walkableClimb)) return false;
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *o.hf);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *o.hf);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *o.hf);
  if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *o.hf, *o.chf)) return false;
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *o.chf)) return false;
  if (!rcBuildHeightfieldLayers(&ctx, *o.chf, c.border, c.walkableHeight, *o.lset)) return false;

  for (int i = 0; i < o.lset->nlayers; ++i) {
    const rcHeightfieldLayer& layer = o.lset->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = tz;
    header.tlayer = i;
    std::copy(layer.bmin, layer.bmin + 3, header.bmin);
    std::copy(layer.bmax, layer.bmax + 3, header.bmax);
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int dataSize = 0;
    dtTileCacheCompressor* comp = cache.getCompressor();
    if (dtStatusFailed(dtBuildTileCacheLayer(comp, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize)))
      return false;
    if (dtStatusFailed(cache.addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      return false;
    }
  }
  return true;
}

bool Build(State& st) {
  const NavMeshSettings& s = st.settings;
  BuildConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.tileSize = s.tileSize;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(0.9f / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.border = c.walkableRadius + 3;
  if (s.halfExtent <= 0 || c.cs <= 0 || c.ch <= 0 || c.tileSize < 8 || c.tileSize + 2 * c.border > 255) {
    Log::Error("navigation mesh settings are out of range (half extent, cell size, tile size + 2 x border <= 255)");
    return false;
  }
  c.bmin[0] = -s.halfExtent;
  c.bmin[1] = -1.0f;
  c.bmin[2] = -s.halfExtent;
  c.bmax[0] = s.halfExtent;
  c.bmax[1] = 1.0f;
  c.bmax[2] = s.halfExtent;
  int gw = 0, gh = 0;
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &gw, &gh);
  c.tilesX = (gw + c.tileSize - 1) / c.tileSize;
  c.tilesZ = (gh + c.tileSize - 1) / c.tileSize;

  constexpr int kLayersPerTile = 2;
  dtTileCacheParams tcp{};
  std::copy(c.bmin, c.bmin + 3, tcp.orig);
  tcp.cs = c.cs;
  tcp.ch = c.ch;
  tcp.width = c.tileSize;
  tcp.height = c.tileSize;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = static_cast<float>(c.walkableClimb) * c.ch;
  tcp.maxSimplificationError = 1.3f;
  tcp.maxTiles = c.tilesX * c.tilesZ * kLayersPerTile;
  tcp.maxObstacles = s.maxObstacles;

  const int maxTiles = NextPow2(c.tilesX * c.tilesZ * kLayersPerTile);
  const int tileBits = Log2(maxTiles);
  const int polyBits = 22 - tileBits;  // 32-bit references keep at least 10 bits of salt
  if (polyBits < 6) {
    Log::Error("navigation mesh has too many tiles (" + std::to_string(c.tilesX * c.tilesZ) + "); raise the tile size");
    return false;
  }
  dtNavMeshParams np{};
  std::copy(c.bmin, c.bmin + 3, np.orig);
  np.tileWidth = static_cast<float>(c.tileSize) * c.cs;
  np.tileHeight = static_cast<float>(c.tileSize) * c.cs;
  np.maxTiles = maxTiles;
  np.maxPolys = 1 << polyBits;

  MeshData& m = st.mesh;
  m.tileCache = dtAllocTileCache();
  m.navMesh = dtAllocNavMesh();
  m.query = dtAllocNavMeshQuery();
  if (!m.tileCache || !m.navMesh || !m.query) return false;
  if (dtStatusFailed(m.tileCache->init(&tcp, &st.alloc, &st.compressor, &st.process))) return false;
  if (dtStatusFailed(m.navMesh->init(&np))) return false;
  if (dtStatusFailed(m.query->init(m.navMesh, 4096))) return false;

  for (int z = 0; z < c.tilesZ; ++z)
    for (int x = 0; x < c.tilesX; ++x)
      if (!RasteriseTile(c, s, x, z, *m.tileCache)) {
        Log::Error("navigation mesh: rasterising tile " + std::to_string(x) + "," + std::to_string(z) + " failed");
        return false;
      }
  for (int z = 0; z < c.tilesZ; ++z)
    for (int x = 0; x < c.tilesX; ++x)
      if (dtStatusFailed(m.tileCache->buildNavMeshTilesAt(x, z, m.navMesh))) {
        Log::Error("navigation mesh: building tile " + std::to_string(x) + "," + std::to_string(z) + " failed");
        return false;
      }
  m.filter.setIncludeFlags(kWalkableFlag);
  m.filter.setExcludeFlags(0);
  m.obstacleInflation = s.agentRadius;
  return true;
}

}  // namespace

MeshData* Mesh() {
  State& st = S();
  if (st.built && !st.configuredSinceBuild) return &st.mesh;
  if (st.failed && !st.configuredSinceBuild) return nullptr;
  st.Free();
  st.configuredSinceBuild = false;
  const auto start = std::chrono::steady_clock::now();
  if (!Build(st)) {
    st.Free();
    st.failed = true;
    Log::Error("navigation mesh could not be built; agents will not move");
    return nullptr;
  }
  st.failed = false;
  st.built = true;
  ++st.builds;
  ++st.mesh.generation;
  st.lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return &st.mesh;
}

void FlushTileCache(MeshData& mesh) {
  bool upToDate = false;
  // One tile per call; a bound keeps a broken cache from spinning forever.
  for (int i = 0; i < 100000 && !upToDate; ++i)
    if (dtStatusFailed(mesh.tileCache->update(0.0f, mesh.navMesh, &upToDate))) break;
}

}  // namespace navdetail

using navdetail::FromDt;
using navdetail::ToDt;

void NavMesh::Configure(const NavMeshSettings& settings) {
  auto& st = navdetail::S();
  if (st.settings == settings) return;
  st.settings = settings;
  st.configuredSinceBuild = st.built || st.failed;
  st.failed = false;
}

const NavMeshSettings& NavMesh::settings() { return navdetail::S().settings; }
bool NavMesh::EnsureBuilt() { return navdetail::Mesh() != nullptr; }
bool NavMesh::isBuilt() { return navdetail::S().built; }
int NavMesh::buildCount() { return navdetail::S().builds; }
double NavMesh::lastBuildSeconds() { return navdetail::S().lastSeconds; }

bool NavMesh::SamplePosition(const Vector3& position, float maxDistance, Vector3& hit) {
  navdetail::MeshData* m = navdetail::Mesh();
  if (!m) return false;
  navdetail::FlushTileCache(*m);
  float center[3] = {position.x, 0.0f, position.z};
  const float extents[3] = {maxDistance, 1.0f, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m->query->findNearestPoly(center, extents, &m->filter, &ref, nearest)) || !ref) return false;
  hit = Vector3(nearest[0], 0.0f, nearest[2]);
  const float dx = hit.x - position.x, dz = hit.z - position.z;
  return dx * dx + dz * dz <= maxDistance * maxDistance;
}

NavMeshPathStatus NavMesh::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
  corners.clear();
  navdetail::MeshData* m = navdetail::Mesh();
  if (!m) return NavMeshPathStatus::PathInvalid;
  navdetail::FlushTileCache(*m);
  const float extents[3] = {2.0f, 1.0f, 2.0f};
  float a[3] = {from.x, 0.0f, from.z}, b[3] = {to.x, 0.0f, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float startPos[3], endPos[3];
  m->query->findNearestPoly(a, extents, &m->filter, &startRef, startPos);
  m->query->findNearestPoly(b, extents, &m->filter, &endRef, endPos);
  if (!startRef || !endRef) return NavMeshPathStatus::PathInvalid;
  constexpr int kMaxPolys = 512;
  dtPolyRef polys[kMaxPolys];
  int npolys = 0;
  const dtStatus status = m->query->findPath(startRef, endRef, startPos, endPos, &m->filter, polys, &npolys, kMaxPolys);
  if (dtStatusFailed(status) || npolys == 0) return NavMeshPathStatus::PathInvalid;
  float end[3];
  ToDt(FromDt(endPos), end);
  // A partial path ends on its last polygon: aim at the nearest point of it.
  if (polys[npolys - 1] != endRef) m->query->closestPointOnPoly(polys[npolys - 1], endPos, end, nullptr);
  constexpr int kMaxCorners = 256;
  float straight[kMaxCorners * 3];
  int ncorners = 0;
  m->query->findStraightPath(startPos, end, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxCorners);
  for (int i = 0; i < ncorners; ++i) corners.push_back(FromDt(straight + 3 * i));
  return polys[npolys - 1] == endRef ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

}  // namespace platform
