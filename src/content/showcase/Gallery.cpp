// The gallery: every species, ally and enemy side by side on little islands, each pair labelled
// with its name, seen from the game's camera angle; the allies walk on the spot.
#include <cmath>

#include "content/look/Palette.h"
#include "content/look/AnimalModels.h"
#include "content/look/UIKit.h"
#include "content/look/World.h"
#include "content/showcase/Showcases.h"
#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/render/Screen.h"

namespace content::showcase {

using namespace platform;
using namespace content::look;

void BuildGallery(const AppOptions&) {
  BuildSun();
  BuildWater(200.0f);
  const auto& names = SpeciesNames();
  const int cols = 3;
  const int rows = static_cast<int>((names.size() + cols - 1) / cols);
  const float dx = 5.0f, dz = 6.1f;
  const float pitch = 40.0f;
  // Frame the grid: its rows spread over the screen's height at this pitch.
  const float gridHeight = dz * static_cast<float>(rows) * std::sin(pitch * math::kDeg2Rad);
  Camera* cam = BuildCameraRig(gridHeight * 0.5f + 2.2f, pitch, 60.0f);
  const float z0 = dz * static_cast<float>(rows - 1) * 0.5f;
  cam->transform()->parent()->localPosition({0.0f, 0.0f, 0.6f});

  GameObject* canvas = MakeCanvas("GalleryCanvas");
  Text* title = MakeText(canvas->transform(), "Title", "Ark Isles <color=#FFD23C>Gallery</color>", 84.0f);
  title->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {1000.0f, 110.0f});
  Text* sub = MakeText(canvas->transform(), "Subtitle",
                       "<color=#7CC8FF>Allies</color>  and  <color=#FF7A7A>Enemies</color>", 46.0f);
  sub->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -128.0f}, {1000.0f, 60.0f});

  for (size_t i = 0; i < names.size(); ++i) {
    int c = static_cast<int>(i) % cols;
    const int r = static_cast<int>(i) / cols;
    if (i + 1 == names.size() && c == 0) c = 1;  // a lone last one sits in the middle
    const Vector3 centre{(static_cast<float>(c) - 1.0f) * dx, 0.0f, z0 - static_cast<float>(r) * dz};
    GameObject* isle = GameObject::Create("Isle_" + names[i]);
    isle->transform()->localPosition(centre);
    IslandLookDef def;
    def.radius = 1.85f;
    def.kind = IslandLook::Main;
    def.trees = 0;
    def.bushes = 1;
    def.rocks = 0;
    def.flowers = 2;
    def.seed = static_cast<uint32_t>(i + 3);
    DressIsland(isle, def);
    for (Team team : {Team::Ally, Team::Enemy}) {
      GameObject* m = BuildSpeciesModel(names[i], team, isle->transform());
      MakeAnimalModel(m);
      float big = names[i] == "Elephant" || names[i] == "Rhino" || names[i] == "Buffalo" ? 0.75f : 1.0f;
      m->transform()->localScale(Vector3{big * 1.25f});
      m->transform()->localPosition({team == Team::Ally ? -0.9f : 0.9f, 0.27f, 0.2f});
      m->transform()->localRotation(math::Euler(0.0f, team == Team::Ally ? 215.0f : 145.0f, 0.0f));
      // Allies walk on the spot, enemies stand: both the stride and the rest pose show.
      m->transform()->Find("Body")->GetComponent<Animator>()->SetBool("walk", team == Team::Ally);
    }
    // The label sits under the island, where the camera shows it.
    Vector3 screen = cam->WorldToScreenPoint(centre + Vector3{0.0f, 0.0f, -2.45f});
    Canvas* cv = canvas->GetComponent<Canvas>();
    const float s = cv->scaleFactor();
    Text* label = MakeText(canvas->transform(), "Label_" + names[i], names[i], 40.0f);
    label->rectTransform()->Place({0.0f, 0.0f}, {0.5f, 0.5f}, {screen.x / s, screen.y / s}, {340.0f, 56.0f});
  }
}

}  // namespace content::showcase
