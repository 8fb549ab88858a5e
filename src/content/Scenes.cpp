/*
 * Keeps two registries, scene builders by name and setup steps in order, and turns the run options
 * into a loaded scene. Install fills both, runs the steps until one returns a nonzero status, then
 * looks up the scene and hands its builder to the scene manager. Content that a scene needs is
 * therefore set up before any builder runs.
 */
#include "content/Scenes.h"

#include <map>

#include "content/GameScene.h"
#include "content/bot/Autoplay.h"
#include "content/look/IslandLooks.h"
#include "content/showcase/Showcases.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace content {

namespace {
std::map<std::string, SceneBuilder>& Builders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}
// A vector rather than a map, because steps run in the order they were registered.
std::vector<std::pair<std::string, SetupStep>>& Setups() {
  static std::vector<std::pair<std::string, SetupStep>> setups;
  return setups;
}

}  // namespace

void RegisterScene(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }
void RegisterSetup(const std::string& name, SetupStep step) {
  for (auto& [n, s] : Setups())
    if (n == name) {
      // Replacing in place keeps the step's position, so calling RegisterScenes again neither runs
      // a step twice nor reorders them.
      s = std::move(step);
      return;
    }
  Setups().emplace_back(name, std::move(step));
}
bool HasScene(const std::string& name) { return Builders().count(name) > 0; }

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Builders()) names.push_back(name);
  return names;
}

// Every scene and setup step of the game is registered here, and only here.
void RegisterScenes() {
  look::InstallIslandLooks();
  // The level check needs the loaded campaign, so it runs only once loading succeeds; a failed
  // load gives 1.
  RegisterSetup("design data", [](const platform::AppOptions& o, std::string& e) {
    return SetupGameContent(o, e) ? CheckLevelOption(o, e) : 1;
  });
  RegisterScene("game", BuildGameScene);
  // A script that cannot be read or parsed is a bad run option.
  RegisterSetup("run options", [](const platform::AppOptions& o, std::string& e) {
    return showcase::InstallRunOptions(o, e) ? 0 : 2;
  });
  RegisterSetup("autoplay", [](const platform::AppOptions& o, std::string& e) { return bot::InstallAutoplay(o, e) ? 0 : 2; });
  RegisterScene("gallery", showcase::BuildGallery);
  RegisterScene("layout", showcase::BuildLayout);
}

int Install(const platform::AppOptions& options, std::string& error) {
  RegisterScenes();
  for (const auto& [name, step] : Setups()) {
    if (int status = step(options, error); status != 0) return status;
  }
  const std::string scene = options.showcase.empty() ? "game" : options.showcase;
  auto it = Builders().find(scene);
  if (it == Builders().end()) {
    error = "--showcase: unknown showcase \"" + scene + "\"";
    return 2;
  }
  SceneBuilder builder = it->second;
  // The lambda holds its own copies of builder and options, so it stays valid after Install
  // returns.
  platform::SceneManager::SetSceneBuilder([builder, options] { builder(options); });
  platform::SceneManager::LoadFirstScene();
  return 0;
}

}  // namespace content
