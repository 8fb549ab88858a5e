#include "content/look/Decorations.h"

#include <functional>

#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "content/look/World.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace content::look {

namespace {
using Builder = std::function<GameObject*(Transform*)>;

// Islands copy a template turned -90 degrees about x and three times its size, so the model
// sits under a pivot that undoes both: it comes out upright and as authored.
constexpr float kIslandScaleUp = 3.0f;
// Lifts the model's base onto the grass, whose top is a little above the water line.
constexpr float kGroundLift = 0.2f;

struct DecorationDef {
  const char* name;
  float size;  // half-diagonal of the model's bounds, which is what an island budgets for it
  float shadow;
  Builder build;
};

// Builds the model with the look builders, then merges all its parts into one vertex-coloured
// mesh (one renderer per decoration) scaled so that its bounds' half-diagonal is `def.size`.
platform::MeshPtr BakeModel(const DecorationDef& def) {
  GameObject* scratch = GameObject::Create("DecorationScratch");
  GameObject* model = def.build(scratch->transform());
  platform::MeshBuilder builder;
  for (const auto* r : model->GetComponentsInChildren<platform::MeshRenderer>(true)) {
    if (!r->mesh) continue;
    const Color tint = r->sharedMaterial ? r->sharedMaterial->color : Color{1.0f};
    builder.Add(*r->mesh, r->transform()->localToWorldMatrix(), tint);
  }
  platform::DestroyImmediate(scratch);
  platform::MeshPtr mesh = builder.Build(def.name);
  // Centred on x and z, its base at y = 0.
  const platform::Bounds raw = mesh->bounds();
  const float half = glm::length(raw.extents());
  const float k = half > 0.0f ? def.size / half : 1.0f;
  const Vector3 origin{raw.center().x, raw.min.y, raw.center().z};
  for (platform::Vertex& v : mesh->vertices) v.position = (v.position - origin) * k;
  mesh->MarkChanged();
  return mesh;
}

GameObject* BuildTemplate(Transform* library, const DecorationDef& def) {
  GameObject* root = GameObject::Create(def.name, library);
  GameObject* model = GameObject::Create("Model", root->transform());
  Transform* t = model->transform();
  t->localPosition({0.0f, 0.0f, kGroundLift / kIslandScaleUp});
  t->localRotation(platform::math::Euler(90.0f, 0.0f, 0.0f));
  t->localScale(Vector3(1.0f / kIslandScaleUp));
  auto* r = model->AddComponent<platform::MeshRenderer>();
  r->mesh = BakeModel(def);
  r->sharedMaterial = SharedMaterial(Color{1.0f});
  if (def.shadow > 0.0f) model->AddComponent<platform::BlobShadow>()->radius = def.shadow;
  return root;
}
}  // namespace

GameObject* BuildDecorationLibrary(Transform* parent) {
  GameObject* library = GameObject::Create("DecorationLibrary", parent);
  library->SetActive(false);
  // Sizes: a piece of scale 1 budgets 3.5, which takes two trees, or a tree and one or two
  // smaller ones, or up to four small ones.
  const DecorationDef defs[] = {
      {"RoundTree", 1.7f, 0.7f, [](Transform* p) { return BuildTree(p, 1.0f, 0u); }},
      {"PineTree", 1.65f, 0.6f, [](Transform* p) { return BuildTree(p, 1.0f, 1u); }},
      {"Bush", 0.9f, 0.5f, [](Transform* p) { return BuildBush(p, 1.0f); }},
      {"Rock", 0.9f, 0.5f, [](Transform* p) { return BuildRock(p, 1.0f); }},
      {"BushPair", 1.2f, 0.7f,
       [](Transform* p) {
         GameObject* pair = GameObject::Create("BushPair", p);
         BuildBush(pair->transform(), 1.0f);
         BuildBush(pair->transform(), 0.75f)->transform()->localPosition({0.75f, 0.0f, 0.3f});
         return pair;
       }},
      {"Boulders", 1.2f, 0.7f,
       [](Transform* p) {
         GameObject* pile = GameObject::Create("Boulders", p);
         BuildRock(pile->transform(), 1.0f);
         Transform* small = BuildRock(pile->transform(), 0.6f)->transform();
         small->localPosition({-0.6f, 0.0f, 0.4f});
         small->localRotation(platform::math::Euler(0.0f, 70.0f, 0.0f));
         return pile;
       }},
      {"FlowerClump", 0.85f, 0.0f, [](Transform* p) { return BuildFlowerClump(p, 1.0f, 0u); }},
      {"Mushrooms", 0.85f, 0.35f, [](Transform* p) { return BuildMushrooms(p, 1.0f); }},
  };
  for (const DecorationDef& def : defs) BuildTemplate(library->transform(), def);
  return library;
}

}  // namespace content::look
