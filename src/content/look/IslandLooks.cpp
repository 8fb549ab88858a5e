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
// shows as a ring about a tenth of the radius wide. Trees, bushes and rocks are not part of the
// look: each piece is dressed from the decoration library when it starts.
void Ground(GameObject* root, const Color& grass) {
  const float r = kIslandLookRadius;
  platform::Transform* inner = Child(root, "Inner");
  platform::Transform* outer = Child(root, "Outer");
  Mesh(inner, "Grass", Disc(), grass, {0.0f, 0.2f, 0.0f}, {r, 0.3f, r});
  Mesh(outer, "Sand", Disc(), p::kSand, {0.0f, -0.05f, 0.0f}, {r, 0.2f, r});
  Mesh(outer, "Underside", Underside(), p::kSandDark, {0.0f, -0.5f, 0.0f}, {r, 0.7f, r});
}
}  // namespace

void DecorateIslandTemplate(GameObject* root, Type type) {
  switch (type) {
    case Type::Piece:
      Ground(root, p::kGrassDark);
      break;
    case Type::Enemy:
      Ground(root, p::kGrassEnemy);
      break;
    case Type::Food: {
      Ground(root, GrassColor(IslandLook::Food));
      platform::Transform* food = Child(root, "Food");
      food->localPosition({0.0f, 0.27f, 0.0f});
      BuildFood(food)->transform()->localScale(Vector3{1.6f});
      break;
    }
    case Type::Coin: {
      Ground(root, p::kGrassDark);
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
      Ground(root, p::kGrass);
      break;
  }
}

void InstallIslandLooks() { SetIslandDecorator(DecorateIslandTemplate); }

}  // namespace content::look
