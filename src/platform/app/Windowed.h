#pragma once
// The windowed side of the app: the SDL window loop, and what a headless run does after its
// last frame (screenshot through an offscreen GL context).
#include "platform/app/App.h"
#include "platform/app/AppOptions.h"

namespace platform {

// Runs the game in a window until it quits: opens the window, makes the Runtime, calls
// `install`, then loops. Returns the process exit status (1 with a clear message when no
// display can be opened).
int RunWindowed(const AppOptions& options, const InstallContent& install);

// Called once after the last headless frame; writes options.screenshot if set.
// Returns 0, or an exit status with a message on stderr.
int FinishHeadlessRun(const AppOptions& options);

}  // namespace platform
