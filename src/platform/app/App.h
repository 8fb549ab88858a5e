#pragma once
// The `arkisles` program: parses the flags, sets up the runtime and runs the frame loop,
// headless (fixed 1/60 s steps) or in a window.
#include <functional>
#include <string>

#include "platform/app/AppOptions.h"

namespace platform {

// Content's entry: registers templates and the scene builder for `options` and loads the first
// scene. Returns 0, or an exit status with a message in `error`.
using InstallContent = std::function<int(const AppOptions& options, std::string& error)>;

int RunApp(int argc, char** argv, const InstallContent& install);

// The headless loop on an installed runtime: runs the frames, then writes the snapshot.
int RunHeadless(const AppOptions& options);

}  // namespace platform
