#pragma once
// The `arkisles` program: parses the flags, sets up the runtime and runs the frame loop,
// headless (fixed 1/60 s steps) or in a window.
#include <functional>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/core/Runtime.h"

namespace platform {

// Content's entry: registers templates and the scene builder for `options` and loads the first
// scene. Returns 0, or an exit status with a message in `error`; a status 2 whose message starts
// with the flag ("--level: ...") is a bad flag value and is followed by the usage.
using InstallContent = std::function<int(const AppOptions& options, std::string& error)>;

int RunApp(int argc, char** argv, const InstallContent& install);

// The headless loop on an installed runtime: runs the frames, then writes the snapshot.
// Returns 1 when an output cannot be written or a scripted action failed.
int RunHeadless(const AppOptions& options);

// Prints install's error (with the usage for a bad flag value) and returns `status`.
int ReportInstallError(int status, const std::string& error);
// Steps the current runtime one frame; Escape pressed in it asks the app to quit, as the
// window's close button does.
void StepFrame(Runtime& runtime, float dt);
// Whether the current runtime's script player had an action fail.
bool ScriptFailed();

// A file the run writes once after its last frame (the bot's `--result`), headless or windowed,
// before the snapshot. The writer returns false with the reason in `error`; the run then exits 1
// with "arkisles: FLAG: reason". Set by content at install; one per flag, kept until replaced.
using RunEndWriter = std::function<bool(std::string& error)>;
void SetRunEndWriter(const std::string& flag, RunEndWriter writer);
// Runs the writers; false when one failed (each failure is printed).
bool WriteRunEndFiles();

}  // namespace platform
