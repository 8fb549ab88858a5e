#pragma once
// Scenes anyone can run to see the game's look: `--showcase gallery` (every species in both
// forms, labelled) and `--showcase layout --level N` (a level laid out by the map generator,
// with islands, animals, the HUD and the joystick).
#include <string>

#include "platform/app/AppOptions.h"

namespace content::showcase {

void BuildGallery(const platform::AppOptions& options);
void BuildLayout(const platform::AppOptions& options);

// Set-up step for every run: the headless screen size from --width/--height, the input and UI
// systems, and the --script player of headless runs.
bool InstallRunOptions(const platform::AppOptions& options, std::string& error);

}  // namespace content::showcase
