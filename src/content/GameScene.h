#pragma once
// The game scene: level progression, settings, flow manager, generators and the island
// groups, wired from the shipped design records.
#include <string>

#include "platform/app/AppOptions.h"

namespace content {

// Setup step: loads the shipped records, builds the island and projectile templates and
// resolves the records' named references. False with `error` naming file, record and field.
bool SetupGameContent(const platform::AppOptions& options, std::string& error);

// Scene builder for "game". `options.level` (development builds) picks the start level.
void BuildGameScene(const platform::AppOptions& options);

}  // namespace content
