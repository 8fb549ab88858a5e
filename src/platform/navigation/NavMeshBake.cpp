// Reading and writing the baked tile-cache layers. The file is outside input: every count,
// size and bound is checked before a byte of it reaches the tile cache.
#include "platform/navigation/NavMeshBake.h"

#include <DetourTileCacheBuilder.h>

#include <cmath>
#include <cstring>

namespace platform::navdetail {

namespace {

constexpr char kMagic[8] = {'A', 'R', 'K', 'N', 'A', 'V', 'M', 'B'};

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// `r` must stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

uint64_t Load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint32_t Load32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
size_t Align4(size_t v) { return (v + 3) & ~static_cast<size_t>(3); }

// A NaN or infinite `a` fails, so a damaged float never counts as close.
bool Near(float a, float b, float tolerance) { return std::isfinite(a) && std::fabs(a - b) <= tolerance; }

// Checks one layer record's bytes; the reason goes to `why`.
bool CheckLayer(const unsigned char* data, size_t size, const BakeExpect& e, std::string& why) {
  const size_t headerSize = Align4(sizeof(dtTileCacheLayerHeader));
  if (size < headerSize) {
    why = "shorter than a layer header";
    return false;
  }
  dtTileCacheLayerHeader h;
  // Copied out instead of cast, so `data` needs no particular alignment.
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) {
    why = "not a tile-cache layer (magic or version)";
    return false;
  }
  if (h.tx < 0 || h.tx >= e.tilesX || h.ty < 0 || h.ty >= e.tilesZ || h.tlayer < 0 || h.tlayer >= e.layersPerTile) {
    why = "tile " + std::to_string(h.tx) + "," + std::to_string(h.ty) + " layer " + std::to_string(h.tlayer) +
          " is outside the " + std::to_string(e.tilesX) + " x " + std::to_string(e.tilesZ) + " grid";
    return false;
  }
  // The max cells are inclusive: on a 48-cell side the largest allowed is 47.
  if (h.width != e.tileSize || h.height != e.tileSize || h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy ||
      h.maxy >= h.height || h.hmin > h.hmax) {
    why = "size " + std::to_string(h.width) + " x " + std::to_string(h.height) + " or its usable region is wrong (" +
          std::to_string(e.tileSize) + " x " + std::to_string(e.tileSize) + " expected)";
    return false;
  }
  // Three one-byte grids follow the padded header: heights, areas, connections. A 48 x 48 layer
  // therefore needs 6912 bytes after it. The exact match keeps the connection scan below inside
  // the record.
  const size_t expected = headerSize + static_cast<size_t>(h.width) * h.height * 3;
  if (size != expected) {
    why = std::to_string(size) + " bytes, its size needs " + std::to_string(expected);
    return false;
  }
  // Carving converts world bounds to cells through these: they must be the tile's own.
  const float tol = e.cellSize * 0.01f;
  const float x0 = e.orig[0] + static_cast<float>(h.tx) * e.tileWorld;
  const float z0 = e.orig[2] + static_cast<float>(h.ty) * e.tileWorld;
  if (!Near(h.bmin[0], x0, tol) || !Near(h.bmin[2], z0, tol) || !Near(h.bmax[0], x0 + e.tileWorld, tol) ||
      !Near(h.bmax[2], z0 + e.tileWorld, tol) || !std::isfinite(h.bmin[1]) || !std::isfinite(h.bmax[1]) ||
      h.bmin[1] > h.bmax[1] || std::fabs(h.bmin[1]) > 1e4f || std::fabs(h.bmax[1]) > 1e4f) {
    why = "bounds do not match tile " + std::to_string(h.tx) + "," + std::to_string(h.ty);
    return false;
  }
  // Detour follows a cell's connection bits (0: -x, 1: +z, 2: +x, 3: -z) to its neighbour
  // without a bounds check; Recast never connects across the layer's edge.
  const unsigned char* cons = data + headerSize + 2 * static_cast<size_t>(h.width) * h.height;
  for (int y = 0; y < h.height; ++y)
    for (int x = 0; x < h.width; ++x) {
      // Only the low four bits are walking connections; the high four mark portals to neighbouring
      // tiles and may be set on the edge. With 48 cells a row, a +x connection at x = 47 would
      // lead to index 48, the first cell of the next row.
      const int con = cons[x + y * h.width] & 0xf;
      if (((con & 1) && x == 0) || ((con & 2) && y == h.height - 1) || ((con & 4) && x == h.width - 1) ||
          ((con & 8) && y == 0)) {
        why = "cell " + std::to_string(x) + "," + std::to_string(y) + " connects past the layer's edge";
        return false;
      }
    }
  return true;
}

}  // namespace

// Whole 32-byte blocks feed the lanes and the rest goes in byte by byte: 70 bytes make two blocks
// and a tail of 6. Words are read in native order, so a machine with the other byte order gets a
// different hash for the same bytes.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Four independent lanes keep the multiplies in flight: a few GB/s on the layers.
  uint64_t lane[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) lane[k] = Rotl(lane[k] + Load64(p + i + 8 * k) * kPrime2, 31) * kPrime1;
  // The size is mixed in so that inputs of different lengths start the tail from different values.
  uint64_t h = Rotl(lane[0], 1) + Rotl(lane[1], 7) + Rotl(lane[2], 12) + Rotl(lane[3], 18) + size;
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  // The shifts bring high bits down into the low ones, which multiplication alone never does.
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  return h;
}

// Room for the header comes first but is filled last, because the layer count, payload size and
// hash are known only once every record is written.
std::vector<unsigned char> SerialiseBake(const dtTileCache& cache, const BakeExpect& expect) {
  std::vector<unsigned char> out(sizeof(BakeHeader));
  uint32_t layers = 0;
  for (int i = 0; i < cache.getTileCount(); ++i) {
    const dtCompressedTile* tile = cache.getTile(i);
    // The count is the cache's capacity, so free slots turn up here; they have no header.
    if (!tile->header || tile->dataSize <= 0) continue;
    const uint32_t size = static_cast<uint32_t>(tile->dataSize);
    const size_t at = out.size();
    // The zero fill makes the padding, and with it the hash, repeatable. A 10-byte layer takes 4 +
    // 12 bytes, the last two zero. Growing may move the buffer, so its address is taken again
    // afterwards.
    out.resize(at + sizeof size + Align4(size), 0);
    std::memcpy(out.data() + at, &size, sizeof size);
    std::memcpy(out.data() + at + sizeof size, tile->data, size);
    ++layers;
  }
  BakeHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kBakeFormat;
  h.headerBytes = sizeof(BakeHeader);
  h.inputs = expect.inputs;
  h.build = expect.build;
  h.tilesX = static_cast<uint32_t>(expect.tilesX);
  h.tilesZ = static_cast<uint32_t>(expect.tilesZ);
  h.layers = layers;
  h.payloadBytes = out.size() - sizeof(BakeHeader);
  // Covers the payload only; RestoreBake compares the header's fields one by one instead.
  h.payloadHash = HashBytes(out.data() + sizeof(BakeHeader), h.payloadBytes);
  std::memcpy(out.data(), &h, sizeof h);
  return out;
}

// Checks run from cheap to costly, and each relies on the ones before it: the format is settled
// before later fields are interpreted, and the payload size before the payload is hashed. Only the
// tile cache is filled here; building mesh tiles from the layers is left to the caller.
bool RestoreBake(const unsigned char* bytes, size_t size, const BakeExpect& e, dtTileCache& cache, std::string& why) {
  if (size < sizeof(BakeHeader)) {
    why = "truncated (" + std::to_string(size) + " bytes, the header alone is " + std::to_string(sizeof(BakeHeader)) + ")";
    return false;
  }
  BakeHeader h;
  std::memcpy(&h, bytes, sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
    why = "not a navigation mesh bake";
    return false;
  }
  if (h.format != kBakeFormat || h.headerBytes != sizeof(BakeHeader)) {
    why = "format version " + std::to_string(h.format) + ", this build reads version " + std::to_string(kBakeFormat);
    return false;
  }
  if (h.inputs != e.inputs || h.tilesX != static_cast<uint32_t>(e.tilesX) || h.tilesZ != static_cast<uint32_t>(e.tilesZ)) {
    why = "baked with other navigation mesh settings";
    return false;
  }
  if (h.build != e.build) {
    why = "baked by another build of the navigation library or mesh code";
    return false;
  }
  // Cannot wrap, since the size check above guarantees a whole header.
  const size_t payload = size - sizeof(BakeHeader);
  if (h.payloadBytes != payload) {
    why = (payload < h.payloadBytes ? "truncated (" : "has extra bytes (") + std::to_string(payload) + " of " +
          std::to_string(h.payloadBytes) + " payload bytes)";
    return false;
  }
  const unsigned char* p = bytes + sizeof(BakeHeader);
  if (HashBytes(p, payload) != h.payloadHash) {
    why = "damaged (checksum mismatch)";
    return false;
  }
  if (h.layers > static_cast<uint32_t>(cache.getTileCount())) {
    why = std::to_string(h.layers) + " layers, the grid holds at most " + std::to_string(cache.getTileCount());
    return false;
  }
  size_t at = 0;
  for (uint32_t i = 0; i < h.layers; ++i) {
    const std::string which = "layer " + std::to_string(i) + ": ";
    // `at` never exceeds `payload`, so this subtraction cannot wrap; the checks in each round keep
    // it that way.
    if (payload - at < sizeof(uint32_t)) {
      why = which + "missing";
      return false;
    }
    const size_t layerSize = Load32(p + at);
    at += sizeof(uint32_t);
    // The padding must be present too: a 10-byte layer with 11 bytes left is refused, as it takes
    // 12. The unrounded size is compared first, so rounding cannot wrap past the check.
    if (layerSize > payload - at || Align4(layerSize) > payload - at) {
      why = which + std::to_string(layerSize) + " bytes run past the end of the file";
      return false;
    }
    // A matching checksum only shows that the bytes are as they were sealed, so the contents are
    // still checked.
    if (!CheckLayer(p + at, layerSize, e, why)) {
      why = which + why;
      return false;
    }
    // Must come from Detour's allocator: with DT_COMPRESSEDTILE_FREE_DATA the cache later releases
    // the block itself.
    auto* data = static_cast<unsigned char*>(dtAlloc(layerSize, DT_ALLOC_PERM));
    if (!data) {
      why = which + "out of memory";
      return false;
    }
    std::memcpy(data, p + at, layerSize);
    at += Align4(layerSize);
    const dtStatus status = cache.addTile(data, static_cast<int>(layerSize), DT_COMPRESSEDTILE_FREE_DATA, nullptr);
    if (dtStatusFailed(status)) {
      // A refused tile is not taken over by the cache, so the block is still ours to free.
      dtFree(data);
      why = which + "the tile cache refused it (a duplicate tile?)";
      return false;
    }
  }
  if (at != payload) {
    why = std::to_string(payload - at) + " bytes after the last layer";
    return false;
  }
  return true;
}

}  // namespace platform::navdetail
