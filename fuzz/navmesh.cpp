// The navigation mesh bake reader on arbitrary bytes, for a small map of 2 x 2 tiles: a bake
// either loads, and the mesh then answers queries and carves, or is refused with a reason.
// An input refused for its checksum is tried once more with the checksum made to fit, so
// mutated layers reach the layer checks and Detour's tile building instead of stopping there.
// Seeds: a real bake of this map, and copies with a damaged header, a damaged layer or cut short.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBakeFormat.h"
#include "platform/navigation/NavMeshObstacle.h"

using namespace platform;

// The map the seeds were baked for (a bake only loads for the settings it was made with).
NavMeshSettings FuzzNavMeshSettings() { return NavMeshSettings{.halfExtent = 4.0f, .tileSize = 16}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool configured = [] {
    NavMesh::Configure(FuzzNavMeshSettings());
    return true;
  }();
  (void)configured;
  std::vector<unsigned char> bytes(data, data + size);
  std::string why;
  if (!NavMesh::LoadBake(bytes, why)) {
    using navdetail::BakeHeader;
    if (why.find("checksum") == std::string::npos) return 0;
    const uint64_t hash = navdetail::HashBytes(bytes.data() + sizeof(BakeHeader), size - sizeof(BakeHeader));
    std::memcpy(bytes.data() + offsetof(BakeHeader, payloadHash), &hash, sizeof hash);
    if (!NavMesh::LoadBake(bytes, why)) return 0;
  }
  Vector3 hit;
  NavMesh::SamplePosition({1, 0, 1}, 2.0f, hit);
  std::vector<Vector3> corners;
  NavMesh::CalculatePath({-3, 0, -3}, {3, 0, 3}, corners);
  // Carving rebuilds the loaded tiles it touches.
  Runtime rt;
  auto* post = GameObject::Create("Post");
  post->AddComponent<NavMeshObstacle>(NavMeshObstacleDef{.radius = 1.0f});
  rt.Step(1.0f / 60.0f);
  NavMesh::CalculatePath({-3, 0, -3}, {3, 0, 3}, corners);
  return 0;
}
