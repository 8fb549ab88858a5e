#include "content/look/IslandLooks.h"

#include "content/islands/IslandTemplates.h"
#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "content/look/World.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace content::look {

namespace {
using Type = game::IslandBase::IslandType;
namespace p = palette;

platform::MeshPtr Disc() {
  static platform::MeshPtr m = platform::meshes::Cylinder(1.0f, 1.0f, 28);
  return m;
}
platform::MeshPtr Underside() {
  static platform::MeshPtr m = platform::meshes::Frustum(0.68f, 1.0f, 1.0f, 28);
  return m;
}

void Mesh(platform::Transform* parent, const char* name, platform::MeshPtr mesh, const Color& c, Vector3 pos, Vector3 scale) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(pos);
  go->transform()->localScale(scale);
  auto* r = go->AddComponent<platform::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = SharedMaterial(c);
}

platform::Transform* Child(GameObject* root, const char* name) {
  platform::Transform* t = root->transform()->Find(name);
  return t ? t : GameObject::Create(name, root->transform())->transform();
}

// The rim is scaled to IslandScale + 0.1 against the disc's IslandScale: at scale 1 the sand
// shows as a ring about a tenth of the radius wide.
// Trees, bushes and rocks stand in the middle of the disc, inside this radius, and leave the
// outer ring, where animals are placed and roam, free.
constexpr float kDecorationRadius = 3.2f;

void Ground(GameObject* root, const Color& grass, uint32_t seed, int trees, int bushes, int rocks) {
  const float r = kIslandLookRadius;
  platform::Transform* inner = Child(root, "Inner");
  platform::Transform* outer = Child(root, "Outer");
  Mesh(inner, "Grass", Disc(), grass, {0.0f, 0.2f, 0.0f}, {r, 0.3f, r});
  Mesh(outer, "Sand", Disc(), p::kSand, {0.0f, -0.05f, 0.0f}, {r, 0.2f, r});
  Mesh(outer, "Underside", Underside(), p::kSandDark, {0.0f, -0.5f, 0.0f}, {r, 0.7f, r});
  platform::Transform* deco = Pivot(inner, "Decorations", {0.0f, 0.35f, 0.0f});
  uint32_t s = seed;
  auto next = [&] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xffffu) / 65535.0f;
  };
  auto place = [&](GameObject* go, float minR, float maxR) {
    float a = next() * 6.2831853f, d = kDecorationRadius * (minR + (maxR - minR) * next());
    go->transform()->localPosition({std::sin(a) * d, 0.0f, std::cos(a) * d});
    go->transform()->localRotation(platform::math::Euler(0.0f, next() * 360.0f, 0.0f));
  };
  for (int i = 0; i < trees; ++i) place(BuildTree(deco, 0.9f + 0.3f * next(), static_cast<uint32_t>(i)), 0.6f, 0.82f);
  for (int i = 0; i < bushes; ++i) place(BuildBush(deco, 0.5f + 0.3f * next()), 0.5f, 0.85f);
  for (int i = 0; i < rocks; ++i) place(BuildRock(deco, 0.45f + 0.25f * next()), 0.55f, 0.85f);
}
}  // namespace

void DecorateIslandTemplate(GameObject* root, Type type) {
  switch (type) {
    case Type::Piece:
      Ground(root, p::kGrassDark, 11u, 2, 2, 1);
      break;
    case Type::Enemy:
      Ground(root, p::kGrassEnemy, 23u, 1, 2, 2);
      break;
    case Type::Food: {
      Ground(root, GrassColor(IslandLook::Food), 37u, 0, 2, 0);
      platform::Transform* food = Child(root, "Food");
      food->localPosition({0.0f, 0.27f, 0.0f});
      BuildFood(food)->transform()->localScale(Vector3{1.6f});
      break;
    }
    case Type::Coin: {
      Ground(root, p::kGrassDark, 41u, 0, 1, 1);
      platform::Transform* chest = Child(root, "CoinChest");
      chest->localPosition({0.0f, 0.27f, 0.0f});
      BuildCoinChest(chest)->transform()->localScale(Vector3{1.4f});
      break;
    }
    case Type::Saving:
      // A floating log carries the stranded animal; no ground disc.
      BuildFloatingLog(root->transform())->transform()->localScale(Vector3{1.3f});
      break;
    case Type::Main:
      Ground(root, p::kGrass, 5u, 1, 2, 1);
      break;
  }
}

void InstallIslandLooks() { SetIslandDecorator(DecorateIslandTemplate); }

}  // namespace content::look
