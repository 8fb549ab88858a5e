#pragma once
// The game scene: level progression, settings, flow manager, generators and the island
// groups, wired from the shipped design records.
#include <memory>
#include <string>

#include "designdata/GoogleDataSync.h"
#include "platform/app/AppOptions.h"
#include "platform/render/Camera.h"

namespace content {

// Setup step: loads the shipped records, builds the island and projectile templates and
// resolves the records' named references. False with `error` naming file, record and field.
bool SetupGameContent(const platform::AppOptions& options, std::string& error);
// Records the next SetupGameContent(options, error) takes instead of reading the shipped folder
// (a test that sets up many runs reads them once); used once.
void PreloadDesignData(std::shared_ptr<game::GoogleDataSync> data);
// The same with records loaded before (LoadDesignData), which it takes over.
void SetupGameContent(const platform::AppOptions& options, std::shared_ptr<game::GoogleDataSync> data);

// Setup step after SetupGameContent: `options.level` must name a level of the loaded campaign
// (development builds; a release build notes that it ignores the flag). Returns 0, or 2 with
// "--level: ..." in `error`.
int CheckLevelOption(const platform::AppOptions& options, std::string& error);

// Points the records' named references at their templates: projectiles ("Bullet_" + name) and
// species models (allyForm / enemyForm names) that exist by now. A setup step that builds the
// species models calls it again afterwards.
void ResolveDesignReferences(game::GoogleDataSync& data);

// Scene builder for "game". `options.level` (development builds) picks the start level.
void BuildGameScene(const platform::AppOptions& options);
// The same, returning the scene's camera (a showcase re-frames it).
platform::Camera* BuildGameSceneWithCamera(const platform::AppOptions& options);

}  // namespace content
