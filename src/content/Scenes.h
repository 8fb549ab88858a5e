#pragma once
// The single place that says which scenes the game can build. `Install` registers the scene
// builder (and builds the templates) for the options given: the game scene by default, or a
// named showcase.
#include <functional>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"

namespace content {

using SceneBuilder = std::function<void(const platform::AppOptions&)>;

// Registers every known scene; called once before Install.
void RegisterScenes();
void RegisterScene(const std::string& name, SceneBuilder builder);
bool HasScene(const std::string& name);
std::vector<std::string> SceneNames();

// Content set up once per runtime before any scene is built (loading design data, building
// templates). A step returns 0, or the exit status of its failure with a message in `error`
// (1 for content that failed to load, naming file, record and field; 2 for bad run options).
using SetupStep = std::function<int(const platform::AppOptions&, std::string& error)>;
void RegisterSetup(const std::string& name, SetupStep step);

// Runs the setup steps, then chooses the scene for `options` (showcase name or "game"), sets it
// as the scene builder and loads it. Returns 0, or the process exit status on failure with a
// message in `error`: the failing setup step's status, or 2 for an unknown showcase.
int Install(const platform::AppOptions& options, std::string& error);

}  // namespace content
