/*
 * Builds scene pieces from shared primitive meshes, palette colours and local transforms, and
 * returns live objects for the caller to place. The mesh helpers keep static unit-sized shapes, so
 * a disc's or stone's size comes from its transform's scale. DressIsland is the one builder that
 * calls others here: it threads a single seed through Hash01 to size and scatter trees, bushes,
 * rocks and flowers, so equal definitions give equal islands. BuildSun reaches past the object it
 * returns, since it also sets the global ambient light and shadow strength.
 */
#include "content/look/World.h"

#include <cmath>

#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "platform/core/Math.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace content::look {

namespace {
namespace p = palette;
using platform::MeshRenderer;
using V = Vector3;

// Advances the caller's state in place and maps bits 8 to 23 to 0..1, both ends included. The
// lowest eight bits are skipped because they repeat quickly in this kind of generator. Overflow in
// the multiply is intended: unsigned arithmetic wraps.
float Hash01(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>((s >> 8) & 0xffffu) / 65535.0f;
}

// The cache is keyed by the whole part of the size, so 400.0 and 400.5 share whichever mesh was
// made first, and its vertices must not be edited per water object.
platform::MeshPtr WaterMesh(float size) {
  static std::map<int, platform::MeshPtr> cache;
  auto& m = cache[static_cast<int>(size)];
  if (!m) m = platform::meshes::Plane(size, size, 96);
  return m;
}

// Island discs are cylinders with many sides: round, yet faceted enough to read as low-poly.
platform::MeshPtr DiscMesh() {
  // Radius 0.5 and height 1 make the x and z scale of a disc its diameter and the y scale its
  // thickness.
  static platform::MeshPtr m = platform::meshes::Cylinder(0.5f, 1.0f, 28);
  return m;
}
platform::MeshPtr UndersideMesh() {
  static platform::MeshPtr m = platform::meshes::Frustum(0.34f, 0.5f, 1.0f, 28);
  return m;
}

GameObject* MeshChild(Transform* parent, const std::string& name, platform::MeshPtr mesh, const Color& c, V pos, V scale) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(pos);
  go->transform()->localScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = SharedMaterial(c);
  return go;
}
}  // namespace

// The ambient and shadow values are global, so they outlive the returned object, and destroying
// the sun does not restore them.
GameObject* BuildSun() {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->localRotation(platform::math::Euler(50.0f, -35.0f, 0.0f));
  auto* light = sun->AddComponent<platform::Light>();
  light->color = Rgb(255, 246, 230);
  light->intensity = 1.0f;
  platform::RenderSettings::ambientSky() = Rgb(170, 200, 235);
  platform::RenderSettings::ambientGround() = Rgb(120, 110, 100);
  platform::RenderSettings::shadowStrength() = 0.42f;
  return sun;
}

GameObject* BuildWater(float size, bool boss) {
  GameObject* water = GameObject::Create("Water");
  water->tag = "Water";
  auto* r = water->AddComponent<MeshRenderer>();
  r->mesh = WaterMesh(size);
  // Must follow AddComponent: SetWaterLook returns without a change when the object has no
  // MeshRenderer.
  SetWaterLook(water, boss);
  water->transform()->localPosition({0.0f, -0.05f, 0.0f});
  return water;
}

// Each call makes a new material, so turning one water plane violet leaves others alone even
// though they may share a mesh. `water` itself must not be null.
void SetWaterLook(GameObject* water, bool boss) {
  auto* r = water->GetComponent<MeshRenderer>();
  if (!r) return;
  auto m = std::make_shared<platform::Material>();
  m->name = boss ? "water boss" : "water";
  m->shading = platform::Shading::Water;
  m->color = boss ? p::kWaterBoss : p::kWaterDeep;
  m->color2 = boss ? p::kWaterBossCrest : p::kWaterCrest;
  r->material(m);
}

platform::Camera* BuildCameraRig(float orthographicSize, float pitch, float distance) {
  GameObject* rig = GameObject::Create("CameraRig");
  GameObject* camGo = GameObject::Create("Main Camera", rig->transform());
  camGo->tag = "MainCamera";
  const platform::Quaternion q = platform::math::Euler(pitch, 0.0f, 0.0f);
  camGo->transform()->localRotation(q);
  // Backs the camera off along its own view line, so the rig's origin stays in the middle of the
  // screen. At pitch 52 and distance 60 that is about 47.3 up and 36.9 back. Being orthographic,
  // distance affects clipping, not apparent size.
  camGo->transform()->localPosition(-(q * platform::kVectorForward) * distance);
  auto* cam = camGo->AddComponent<platform::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = orthographicSize;
  cam->nearClipPlane = 1.0f;
  cam->farClipPlane = distance * 3.0f;
  cam->backgroundColor = p::kSky;
  return cam;
}

Color GrassColor(IslandLook kind) {
  switch (kind) {
    case IslandLook::Main: return p::kGrass;
    case IslandLook::Neutral: return p::kGrassDark;
    case IslandLook::Enemy: return p::kGrassEnemy;
    case IslandLook::Boss: return Rgb(170, 110, 220);
    case IslandLook::Food: return Rgb(255, 200, 90);
  }
  // Reached only by a value outside the enum. With no default case above, a compiler can still
  // warn about an unhandled new look.
  return p::kGrass;
}

void DressIsland(GameObject* island, const IslandLookDef& def) {
  Transform* t = island->transform();
  const float r = def.radius;
  // The three layers overlap in height. Grass spans -0.03 to 0.27, sand -0.13 to 0.17, and the
  // underside reaches up to -0.125, just into the sand, so no gap shows. The decorations' pivot at
  // 0.27 is the grass top; change these together. Existing children are not removed, so dress an
  // island once.
  MeshChild(t, "inner", DiscMesh(), GrassColor(def.kind), {0.0f, 0.12f, 0.0f}, {r * 2.0f, 0.3f, r * 2.0f});
  MeshChild(t, "outer", DiscMesh(), p::kSand, {0.0f, 0.02f, 0.0f}, {r * 2.25f, 0.3f, r * 2.25f});
  MeshChild(t, "Underside", UndersideMesh(), p::kSandDark, {0.0f, -0.5f, 0.0f}, {r * 2.25f, 0.75f, r * 2.25f});
  Transform* deco = Pivot(t, "Decorations", {0.0f, 0.27f, 0.0f});
  // The multiply moves neighbouring seeds far apart before the first draw. All decorations then
  // draw from this one sequence, so one more tree also moves every bush, rock and flower after it.
  uint32_t seed = def.seed * 2654435761u + 12345u;
  auto spot = [&](float minR, float maxR) {
    float a = Hash01(seed) * 6.2831853f;
    // Distances are fractions of the radius: at r = 3 a tree's 0.62 to 0.85 lands 1.86 to 2.55
    // from the centre, which keeps the middle open.
    float d = r * (minR + (maxR - minR) * Hash01(seed));
    return V{std::sin(a) * d, 0.0f, std::cos(a) * d};
  };
  // Decorations grow with the island, but only between radius 1.8 (0.6) and 4.8 (1.6); radius 3
  // gives exactly 1.
  const float k = std::clamp(r / 3.0f, 0.6f, 1.6f);
  for (int i = 0; i < def.trees; ++i) {
    // Each draw flips the state's lowest bit, since both constants in Hash01 are odd. A tree uses
    // three draws (size, angle, distance), so the parity BuildTree tests alternates and round
    // trees and pines take turns.
    GameObject* tree = BuildTree(deco, (0.9f + 0.3f * Hash01(seed)) * k, seed);
    tree->transform()->localPosition(spot(0.62f, 0.85f));
  }
  for (int i = 0; i < def.bushes; ++i) BuildBush(deco, (0.5f + 0.3f * Hash01(seed)) * k)->transform()->localPosition(spot(0.55f, 0.88f));
  for (int i = 0; i < def.rocks; ++i) BuildRock(deco, (0.45f + 0.3f * Hash01(seed)) * k)->transform()->localPosition(spot(0.6f, 0.9f));
  for (int i = 0; i < def.flowers; ++i) {
    Transform* f = Pivot(deco, "Flower", spot(0.3f, 0.9f));
    Part(f, "Petals", Shape::Sphere, i % 2 ? p::kFlowerPink : p::kFlowerYellow, {0, 0.08f, 0}, {0.2f, 0.08f, 0.2f});
    Part(f, "Heart", Shape::Sphere, p::kWhite, {0, 0.12f, 0}, V{0.07f});
  }
}

GameObject* BuildTree(Transform* parent, float size, uint32_t variant) {
  GameObject* tree = GameObject::Create("Tree", parent);
  Transform* t = tree->transform();
  t->localScale(V{size});
  Part(t, "Trunk", Shape::Cylinder, p::kWood, {0, 0.45f, 0}, {0.22f, 0.9f, 0.22f});
  if (variant % 2 == 0) {
    // A round leafy tree.
    Part(t, "Crown", Shape::Sphere, p::kLeaf, {0, 1.15f, 0}, V{0.95f});
    Part(t, "Crown2", Shape::Sphere, p::kLeafLight, {0.22f, 1.38f, 0.1f}, V{0.6f});
    Part(t, "Crown3", Shape::Sphere, p::kLeaf, {-0.25f, 1.0f, -0.15f}, V{0.6f});
    Part(t, "Fruit", Shape::Sphere, p::kFood, {0.3f, 1.05f, 0.35f}, V{0.14f});
  } else {
    // A pine of stacked cones.
    Part(t, "Cone1", Shape::Cone, p::kPine, {0, 0.95f, 0}, {1.0f, 0.8f, 1.0f});
    Part(t, "Cone2", Shape::Cone, p::kPine, {0, 1.35f, 0}, {0.78f, 0.7f, 0.78f});
    Part(t, "Cone3", Shape::Cone, p::kLeaf, {0, 1.7f, 0}, {0.52f, 0.6f, 0.52f});
  }
  auto* s = tree->AddComponent<platform::BlobShadow>();
  s->radius = 0.6f;
  return tree;
}

GameObject* BuildBush(Transform* parent, float size) {
  GameObject* bush = GameObject::Create("Bush", parent);
  Transform* t = bush->transform();
  t->localScale(V{size});
  Part(t, "Leaves", Shape::Sphere, p::kLeaf, {0, 0.3f, 0}, {0.8f, 0.6f, 0.8f});
  Part(t, "Leaves2", Shape::Sphere, p::kLeafLight, {0.28f, 0.26f, 0.12f}, V{0.5f});
  Part(t, "Leaves3", Shape::Sphere, p::kLeaf, {-0.26f, 0.24f, -0.1f}, V{0.5f});
  Part(t, "Berry", Shape::Sphere, p::kFlowerPink, {0.1f, 0.55f, 0.25f}, V{0.1f});
  return bush;
}

GameObject* BuildRock(Transform* parent, float size) {
  static platform::MeshPtr rockMesh = platform::meshes::Sphere(0.5f, 6, 4);
  GameObject* rock = GameObject::Create("Rock", parent);
  Transform* t = rock->transform();
  t->localScale(V{size});
  MeshChild(t, "Stone", rockMesh, p::kRock, {0, 0.2f, 0}, {1.0f, 0.6f, 0.8f});
  MeshChild(t, "Pebble", rockMesh, p::kRockDark, {0.42f, 0.1f, 0.2f}, {0.4f, 0.3f, 0.4f});
  return rock;
}

GameObject* BuildFencePost(Transform* parent) {
  GameObject* post = GameObject::Create("FencePost", parent);
  Transform* t = post->transform();
  Part(t, "Post", Shape::Box, p::kWoodLight, {0, 0.3f, 0}, {0.14f, 0.6f, 0.14f});
  Part(t, "Cap", Shape::Box, p::kWood, {0, 0.62f, 0}, {0.18f, 0.06f, 0.18f});
  // The rail reaches 0.25 to either side, so posts set 0.5 apart along x join into one unbroken
  // fence.
  Part(t, "Rail", Shape::Box, p::kWood, {0.0f, 0.38f, 0.0f}, {0.5f, 0.07f, 0.05f});
  return post;
}

GameObject* BuildCoinChest(Transform* parent) {
  GameObject* chest = GameObject::Create("CoinChest", parent);
  Transform* t = chest->transform();
  Transform* body = Pivot(t, "Body", V{0.0f});
  Part(body, "Box", Shape::Box, p::kWood, {0, 0.3f, 0}, {0.9f, 0.6f, 0.6f});
  Part(body, "Lid", Shape::Cylinder, p::kWoodLight, {0, 0.62f, 0}, {0.6f, 0.9f, 0.6f}, {0, 0, 90});
  for (float x : {-0.32f, 0.32f}) Part(body, "Band", Shape::Box, p::kGold, {x, 0.45f, 0}, {0.1f, 0.72f, 0.64f});
  Part(body, "Lock", Shape::Box, p::kGold, {0, 0.5f, 0.32f}, {0.16f, 0.2f, 0.06f});
  Part(body, "Coin", Shape::Cylinder, p::kGold, {0, 1.05f, 0}, {0.36f, 0.06f, 0.36f}, {90, 0, 0});
  // Sits 0.02 forward and is slightly thicker than the coin, so its front is at 0.055 against the
  // coin's 0.03. Level fronts would flicker.
  Part(body, "CoinFace", Shape::Cylinder, p::kGoldDark, {0, 1.05f, 0.02f}, {0.24f, 0.07f, 0.24f}, {90, 0, 0});
  auto* s = chest->AddComponent<platform::BlobShadow>();
  s->radius = 0.6f;
  return chest;
}

GameObject* BuildFloatingLog(Transform* parent) {
  GameObject* log = GameObject::Create("FloatingLog", parent);
  Transform* t = log->transform();
  Part(t, "Log", Shape::Cylinder, p::kWood, {0, 0.15f, 0}, {0.7f, 2.4f, 0.7f}, {0, 0, 90});
  // The log ends at x = 1.2 either way; these caps reach 1.23, so the pale cut wood covers its
  // ends.
  for (float x : {-1.21f, 1.21f}) Part(t, "End", Shape::Cylinder, p::kWoodLight, {x, 0.15f, 0}, {0.6f, 0.04f, 0.6f}, {0, 0, 90});
  Part(t, "Branch", Shape::Cylinder, p::kWood, {0.4f, 0.45f, 0.1f}, {0.12f, 0.5f, 0.12f}, {20, 0, -30});
  Part(t, "Leaf", Shape::Sphere, p::kLeafLight, {0.55f, 0.72f, 0.15f}, {0.3f, 0.1f, 0.22f});
  return log;
}

GameObject* BuildFood(Transform* parent) {
  GameObject* food = GameObject::Create("Food", parent);
  Transform* t = food->transform();
  Part(t, "Apple", Shape::Sphere, p::kFood, {0, 0.3f, 0}, V{0.55f});
  Part(t, "Stem", Shape::Cylinder, p::kWood, {0, 0.62f, 0}, {0.05f, 0.16f, 0.05f});
  Part(t, "Leaf", Shape::Sphere, p::kLeafLight, {0.1f, 0.64f, 0}, {0.18f, 0.04f, 0.1f});
  return food;
}

GameObject* BuildFlowerClump(Transform* parent, float size, uint32_t variant) {
  GameObject* clump = GameObject::Create("FlowerClump", parent);
  Transform* t = clump->transform();
  t->localScale(V{size});
  const Color petals[] = {p::kFlowerPink, p::kFlowerYellow, p::kWhite};
  const V spots[] = {{0.0f, 0.0f, 0.0f}, {0.38f, 0.0f, 0.2f}, {-0.34f, 0.0f, 0.26f}, {0.18f, 0.0f, -0.36f}, {-0.3f, 0.0f, -0.24f}};
  for (int i = 0; i < 5; ++i) {
    const V at = spots[i];
    // Height and petal colour use the same index, so pink is the shortest at 0.22, yellow 0.28 and
    // white 0.34. Variant only shifts which spot gets which: variants 0 and 3 look alike.
    const float h = 0.22f + 0.06f * static_cast<float>((variant + static_cast<uint32_t>(i)) % 3);
    Part(t, "Stem", Shape::Cylinder, p::kLeaf, at + V{0, h * 0.5f, 0}, {0.04f, h, 0.04f});
    Part(t, "Petals", Shape::Sphere, petals[(variant + static_cast<uint32_t>(i)) % 3], at + V{0, h, 0}, {0.3f, 0.1f, 0.3f});
    Part(t, "Heart", Shape::Sphere, i % 2 ? p::kWhite : p::kFlowerYellow, at + V{0, h + 0.05f, 0}, V{0.11f});
  }
  Part(t, "Leaves", Shape::Sphere, p::kLeafLight, {0.05f, 0.04f, 0.0f}, {0.7f, 0.1f, 0.5f});
  return clump;
}

GameObject* BuildMushrooms(Transform* parent, float size) {
  GameObject* group = GameObject::Create("Mushrooms", parent);
  Transform* t = group->transform();
  t->localScale(V{size});
  struct Cap {
    V at;
    float h, r;
  };
  const Cap caps[] = {{{0.0f, 0.0f, 0.0f}, 0.55f, 0.28f}, {{0.34f, 0.0f, 0.16f}, 0.35f, 0.19f}, {{-0.24f, 0.0f, 0.28f}, 0.25f, 0.14f}};
  for (const Cap& c : caps) {
    Part(t, "Stalk", Shape::Cylinder, p::kWhite, c.at + V{0, c.h * 0.5f, 0}, {c.r * 0.55f, c.h, c.r * 0.55f});
    // Blue caps read on every ground colour, the red and yellow ones included.
    Part(t, "Cap", Shape::Sphere, Rgb(110, 130, 245), c.at + V{0, c.h, 0}, {c.r * 2.0f, c.r * 1.1f, c.r * 2.0f});
    // Offsets and size are shares of the cap's radius, which puts the spot's centre just under the
    // flattened cap's surface, so it bulges out on mushrooms of any size.
    Part(t, "Spot", Shape::Sphere, p::kWhite, c.at + V{c.r * 0.4f, c.h + c.r * 0.45f, c.r * 0.3f}, V{c.r * 0.35f});
  }
  return group;
}

}  // namespace content::look
