#pragma once
// The world's look: water, sky, sun, the game's tilted orthographic camera, islands with their
// grass disc, sand rim and decorations, the fence post, the coin chest and the floating log.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace content::look {

// Sun and ambient light for a bright day; one per scene.
platform::GameObject* BuildSun();

// A wide animated water plane at y = 0 (named "Water", tagged "Water"). `boss` gives the deep
// violet water of boss levels.
platform::GameObject* BuildWater(float size = 400.0f, bool boss = false);
void SetWaterLook(platform::GameObject* water, bool boss);

// The camera rig: "CameraRig" (moved by the follow camera) carrying "Main Camera" (tagged
// "MainCamera"), orthographic, looking down at `pitch` degrees from `distance` away.
platform::Camera* BuildCameraRig(float orthographicSize = 14.0f, float pitch = 52.0f, float distance = 60.0f);

enum class IslandLook { Main, Neutral, Enemy, Boss, Food };

struct IslandLookDef {
  float radius = 3.0f;
  IslandLook kind = IslandLook::Neutral;
  int trees = 2, bushes = 2, rocks = 1, flowers = 3;
  uint32_t seed = 1;       // places the decorations (not the game's random source)
};

// Dresses `island` with children "inner" (grass disc), "outer" (sand rim), "Underside",
// "Decorations" (trees, bushes, rocks, flowers; each with mesh bounds).
void DressIsland(platform::GameObject* island, const IslandLookDef& def);
// The ground colours of an island look (grass of the inner disc).
platform::Color GrassColor(IslandLook kind);

platform::GameObject* BuildTree(platform::Transform* parent, float size, uint32_t variant);
platform::GameObject* BuildBush(platform::Transform* parent, float size);
platform::GameObject* BuildRock(platform::Transform* parent, float size);
// A few flowers of mixed colours on short stems, spread about one unit across at size 1.
platform::GameObject* BuildFlowerClump(platform::Transform* parent, float size, uint32_t variant);
// Two or three spotted mushrooms, the tallest about 0.8 high at size 1.
platform::GameObject* BuildMushrooms(platform::Transform* parent, float size);
platform::GameObject* BuildFencePost(platform::Transform* parent);
platform::GameObject* BuildCoinChest(platform::Transform* parent = nullptr);
platform::GameObject* BuildFloatingLog(platform::Transform* parent = nullptr);
platform::GameObject* BuildFood(platform::Transform* parent = nullptr);

}  // namespace content::look
