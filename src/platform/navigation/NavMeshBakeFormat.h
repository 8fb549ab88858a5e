#pragma once
// The layout of a navigation mesh bake file, without Detour: what the fuzz target and tools
// need to read or seal one.
//
// Native byte order (the build key covers byte order and struct sizes): BakeHeader, then
// `layers` records of { uint32 size; size bytes of a tile-cache layer; zeros to 4 }.
#include <cstddef>
#include <cstdint>

namespace platform::navdetail {

// Bumped whenever the file layout or what the layers mean changes.
constexpr uint32_t kBakeFormat = 1;

struct BakeHeader {
  char magic[8];
  uint32_t format;
  uint32_t headerBytes;
  uint64_t inputs;  // hash of the build settings
  uint64_t build;   // hash of the library's data versions and one freshly rasterised tile
  uint32_t tilesX;
  uint32_t tilesZ;
  uint32_t layers;
  uint32_t reserved;
  uint64_t payloadBytes;
  uint64_t payloadHash;
};

// Word-at-a-time 64-bit hash; not cryptographic (it tells damage and stale keys apart).
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0);

}  // namespace platform::navdetail
