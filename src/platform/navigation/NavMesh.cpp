// Building the flat navigation mesh as a Recast/Detour tile cache.
//
// The walkable surface is one square of two triangles at height 0. Each tile is rasterised with
// a border of (walkable radius + 3) cells, filtered, eroded by the agent radius and cut into
// heightfield layers; the layers go into the tile cache (stored uncompressed: the mesh is small
// and rebuilding a tile after carving is what has to be quick), and every tile is then built
// into the Detour mesh. The mesh has no detail mesh: heights come from the objects.
//
// Rasterising is nearly all of the build's time, so its output (the tile-cache layers) is kept
// in a bake file in the data folder, keyed by the settings and by this build (the library's
// data versions and one tile rasterised afresh, which changes when the library or this code
// rasterises differently). A later process adds the layers to its tile cache and builds the
// Detour tiles from them, a tenth of the build's time; a bake that is missing, stale or damaged
// is built anew and written back. Keeping the layers rather than the finished Detour tiles means
// carving behaves the same on a loaded mesh and no finished mesh data is taken from the file;
// building the Detour tiles from layers is a small part of the build. Baking at first run
// rather than at compile time keeps the file where the game can always write it and needs no
// asset location.
#include "platform/navigation/NavMesh.h"

#include <Recast.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/storage/DataFolder.h"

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

constexpr int kLayersPerTile = 2;
constexpr const char* kBakeFileName = "navmesh.bake";

struct State {
  NavMeshSettings settings;
  bool configuredSinceBuild = false;
  MeshData mesh;
  bool built = false;
  bool failed = false;
  bool fromBake = false;
  int builds = 0;
  double lastSeconds = 0.0;
  // What a bake must match, worked out once per settings.
  bool expectValid = false;
  NavMeshSettings expectFor;
  BakeExpect expect;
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
    fromBake = false;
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

// Takes a layer built with dtAlloc (and frees it); false stops the rasterising.
using LayerSink = std::function<bool(unsigned char* data, int size)>;

// Rasterises tile (tx, tz) and hands each of its layers to `sink`.
bool RasteriseTile(const BuildConfig& c, const NavMeshSettings& s, int tx, int tz, dtTileCacheCompressor& comp,
                   const LayerSink& sink) {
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
    if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize)))
      return false;
    if (!sink(data, dataSize)) return false;
  }
  return true;
}

LayerSink AddTo(dtTileCache& cache) {
  return [&cache](unsigned char* data, int size) {
    if (dtStatusSucceed(cache.addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) return true;
    dtFree(data);
    return false;
  };
}

struct Plan {
  BuildConfig c{};
  dtTileCacheParams tcp{};
  dtNavMeshParams np{};
};

// Works out the grid and the Detour parameters for the settings; false (with an error) if
// they are out of range.
bool MakePlan(const NavMeshSettings& s, Plan& plan) {
  BuildConfig& c = plan.c;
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

  dtTileCacheParams& tcp = plan.tcp;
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
  dtNavMeshParams& np = plan.np;
  std::copy(c.bmin, c.bmin + 3, np.orig);
  np.tileWidth = static_cast<float>(c.tileSize) * c.cs;
  np.tileHeight = static_cast<float>(c.tileSize) * c.cs;
  np.maxTiles = maxTiles;
  np.maxPolys = 1 << polyBits;
  return true;
}

// The key parts a bake must carry for these settings and this build.
const BakeExpect& Expect(State& st, const Plan& plan) {
  if (st.expectValid && st.expectFor == st.settings) return st.expect;
  BakeExpect e;
  const BuildConfig& c = plan.c;
  dtTileCacheParams tcp = plan.tcp;
  tcp.maxObstacles = 0;  // a run-time limit: the layers do not depend on it
  e.inputs = HashBytes(&c, sizeof c);
  e.inputs = HashBytes(&tcp, sizeof tcp, e.inputs);
  e.inputs = HashBytes(&plan.np, sizeof plan.np, e.inputs);
  const uint32_t library[] = {DT_TILECACHE_MAGIC,
                              DT_TILECACHE_VERSION,
                              DT_NAVMESH_MAGIC,
                              DT_NAVMESH_VERSION,
                              static_cast<uint32_t>(sizeof(dtTileCacheLayerHeader)),
                              static_cast<uint32_t>(sizeof(dtMeshHeader)),
                              static_cast<uint32_t>(sizeof(dtPolyRef)),
                              static_cast<uint32_t>(sizeof(dtCompressedTileRef)),
                              0x01020304u};  // byte order
  e.build = HashBytes(library, sizeof library);
  RasteriseTile(c, st.settings, 0, 0, st.compressor, [&e](unsigned char* data, int size) {
    e.build = HashBytes(data, static_cast<size_t>(size), e.build);
    dtFree(data);
    return true;
  });
  e.tilesX = c.tilesX;
  e.tilesZ = c.tilesZ;
  e.layersPerTile = kLayersPerTile;
  e.tileSize = c.tileSize;
  std::copy(c.bmin, c.bmin + 3, e.orig);
  e.tileWorld = static_cast<float>(c.tileSize) * c.cs;
  e.cellSize = c.cs;
  st.expect = e;
  st.expectFor = st.settings;
  st.expectValid = true;
  return st.expect;
}

bool InitMesh(State& st, const Plan& plan) {
  MeshData& m = st.mesh;
  m.tileCache = dtAllocTileCache();
  m.navMesh = dtAllocNavMesh();
  m.query = dtAllocNavMeshQuery();
  if (!m.tileCache || !m.navMesh || !m.query) return false;
  if (dtStatusFailed(m.tileCache->init(&plan.tcp, &st.alloc, &st.compressor, &st.process))) return false;
  if (dtStatusFailed(m.navMesh->init(&plan.np))) return false;
  return dtStatusSucceed(m.query->init(m.navMesh, 4096));
}

// Builds the Detour tiles from the layers in the tile cache; false names the failing tile.
bool BuildNavTiles(State& st, const BuildConfig& c, std::string& why) {
  MeshData& m = st.mesh;
  for (int z = 0; z < c.tilesZ; ++z)
    for (int x = 0; x < c.tilesX; ++x)
      if (dtStatusFailed(m.tileCache->buildNavMeshTilesAt(x, z, m.navMesh))) {
        why = "building tile " + std::to_string(x) + "," + std::to_string(z) + " failed";
        return false;
      }
  return true;
}

bool Build(State& st, const Plan& plan) {
  const BuildConfig& c = plan.c;
  MeshData& m = st.mesh;
  if (!InitMesh(st, plan)) return false;
  for (int z = 0; z < c.tilesZ; ++z)
    for (int x = 0; x < c.tilesX; ++x)
      if (!RasteriseTile(c, st.settings, x, z, st.compressor, AddTo(*m.tileCache))) {
        Log::Error("navigation mesh: rasterising tile " + std::to_string(x) + "," + std::to_string(z) + " failed");
        return false;
      }
  std::string why;
  if (!BuildNavTiles(st, c, why)) {
    Log::Error("navigation mesh: " + why);
    return false;
  }
  return true;
}

// Restores the mesh from the bytes of a bake; false with the reason (the mesh is then freed).
bool Restore(State& st, const Plan& plan, const unsigned char* bytes, size_t size, std::string& why) {
  const BakeExpect& e = Expect(st, plan);
  if (!InitMesh(st, plan)) {
    why = "out of memory";
  } else if (RestoreBake(bytes, size, e, *st.mesh.tileCache, why) && BuildNavTiles(st, plan.c, why)) {
    st.fromBake = true;
    return true;
  }
  st.Free();
  return false;
}

// Bakes are about 5 MB; anything far larger is not one.
constexpr size_t kMaxBakeBytes = size_t{64} << 20;

// Replaces `path` at once (a temporary file per process, renamed), so parallel processes that
// bake at the same time never see half a file.
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& why) {
  const std::string tmp = path + "." + std::to_string(::getpid()) + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

// Loads the bake if it fits, otherwise builds and bakes.
bool Acquire(State& st) {
  Plan plan;
  if (!MakePlan(st.settings, plan)) return false;
  const std::string path = DataFolder::File(kBakeFileName);
  bool canWrite = !path.empty();
  if (!path.empty()) {
    // A regular file with a cap: a FIFO or a device under the bake's name must not hang the game.
    std::string bytes, why;
    const ReadStatus read = ReadFileStatus(path, kMaxBakeBytes, bytes, why);
    if (read == ReadStatus::Ok &&
        Restore(st, plan, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why))
      return true;
    if (read != ReadStatus::Missing)
      Log::Warning("navigation mesh bake " + path + ": " + (read == ReadStatus::Ok ? why : "cannot read it (" + why + ")") +
                   "; building the mesh anew");
    // What is not a regular file is not ours to replace.
    canWrite = read == ReadStatus::Ok || read == ReadStatus::Missing || read == ReadStatus::TooLarge;
  }
  if (!Build(st, plan)) return false;
  if (canWrite) {
    std::string why;
    if (!WriteFile(path, SerialiseBake(*st.mesh.tileCache, Expect(st, plan)), why))
      Log::Warning("navigation mesh bake " + path + ": cannot write it (" + why + "); the next run builds the mesh again");
  }
  return true;
}

void Finish(State& st, std::chrono::steady_clock::time_point start) {
  st.mesh.filter.setIncludeFlags(kWalkableFlag);
  st.mesh.filter.setExcludeFlags(0);
  st.mesh.obstacleInflation = st.settings.agentRadius;
  st.failed = false;
  st.built = true;
  ++st.builds;
  ++st.mesh.generation;
  st.lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

MeshData* Mesh() {
  State& st = S();
  if (st.built && !st.configuredSinceBuild) return &st.mesh;
  if (st.failed && !st.configuredSinceBuild) return nullptr;
  st.Free();
  st.configuredSinceBuild = false;
  const auto start = std::chrono::steady_clock::now();
  if (!Acquire(st)) {
    st.Free();
    st.failed = true;
    Log::Error("navigation mesh could not be built; agents will not move");
    return nullptr;
  }
  Finish(st, start);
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
bool NavMesh::loadedFromBake() { return navdetail::S().built && navdetail::S().fromBake; }
std::string NavMesh::bakePath() { return DataFolder::File(navdetail::kBakeFileName); }

uint64_t NavMesh::bakeKey() {
  navdetail::Plan plan;
  if (!navdetail::MakePlan(navdetail::S().settings, plan)) return 0;
  const navdetail::BakeExpect& e = navdetail::Expect(navdetail::S(), plan);
  return navdetail::HashBytes(&e.build, sizeof e.build, e.inputs);
}

void NavMesh::Reload() {
  auto& st = navdetail::S();
  st.configuredSinceBuild = st.built || st.failed;
  st.failed = false;
}

bool NavMesh::LoadBake(const std::vector<unsigned char>& bytes, std::string& why) {
  auto& st = navdetail::S();
  st.Free();
  st.failed = false;
  st.configuredSinceBuild = false;
  const auto start = std::chrono::steady_clock::now();
  navdetail::Plan plan;
  if (!navdetail::MakePlan(st.settings, plan)) {
    why = "the navigation mesh settings are out of range";
    return false;
  }
  if (!navdetail::Restore(st, plan, bytes.data(), bytes.size(), why)) return false;
  navdetail::Finish(st, start);
  return true;
}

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
