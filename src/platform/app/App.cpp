/*
 * Turns the command line into one run of the program and its exit status. RunApp parses the flags,
 * checks the folders and output paths, seeds the shared random source, then either hands over to
 * RunWindowed or makes the Runtime, installs the content and calls RunHeadless. The headless loop
 * advances through StepFrame and then writes its outputs, among them the files of the writers
 * registered with SetRunEndWriter. Errors go to stderr, and a bad flag value ends with status 2
 * and the usage text.
 */
#include "platform/app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/app/Windowed.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/storage/DataFolder.h"

namespace platform {

namespace {

// A bad value found after parsing ("--level: ..." from content) is a usage error like a bad flag.
int ReportBadOption(const std::string& message) {
  std::fprintf(stderr, "arkisles: %s\n%s", message.c_str(), AppUsage().c_str());
  return 2;
}

// Output files are checked before the first frame, so a long run does not end in a write to a
// folder that is not there.
bool CheckOutputs(const AppOptions& options) {
  std::string error;
  for (auto [flag, path] : {std::pair{"--dump-state", &options.dumpState}, std::pair{"--screenshot", &options.screenshot},
                            std::pair{"--result", &options.result}}) {
    // An empty path means the flag was not given. The first bad path ends the check, so one
    // message is printed.
    if (path->empty() || CheckOutputPath(*path, error)) continue;
    std::fprintf(stderr, "arkisles: %s %s: %s\n", flag, QuotedArgument(*path).c_str(), error.c_str());
    return false;
  }
  return true;
}

// Returns 0, 2 for a bad --assets, 1 when no default folder exists.
int UseAssetFolder(const AppOptions& options) {
  std::error_code ec;
  if (!options.assetDir.empty()) {
    if (!std::filesystem::is_directory(options.assetDir, ec))
      return ReportBadOption("--assets: " + QuotedArgument(options.assetDir) + " is not a folder" +
                             (ec ? ": " + ec.message() : std::string()));
    SetAssetFolder(options.assetDir);
    return 0;
  }
  if (std::filesystem::is_directory(AssetFolder(), ec)) return 0;
  std::fprintf(stderr, "arkisles: no asset folder: tried %s (use --assets DIR)\n", DefaultAssetFolders().c_str());
  return 1;
}

std::vector<std::pair<std::string, RunEndWriter>>& RunEndWriters() {
  // Made on first use and shared by registration and writing; entries stay in the order their
  // flags were first set.
  static std::vector<std::pair<std::string, RunEndWriter>> writers;
  return writers;
}

}  // namespace

void SetRunEndWriter(const std::string& flag, RunEndWriter writer) {
  for (auto& [f, w] : RunEndWriters())
    if (f == flag) {
      // Replacing keeps the entry's place, so the flag still has one writer and the run order does
      // not change.
      w = std::move(writer);
      return;
    }
  RunEndWriters().emplace_back(flag, std::move(writer));
}

bool WriteRunEndFiles() {
  bool ok = true;
  for (auto& [flag, writer] : RunEndWriters()) {
    std::string error;
    // An empty writer is skipped, so setting one turns a flag's output off. A failing writer does
    // not stop those after it.
    if (!writer || writer(error)) continue;
    std::fprintf(stderr, "arkisles: %s: %s\n", flag.c_str(), error.c_str());
    ok = false;
  }
  return ok;
}

bool ScriptFailed() {
  Runtime* rt = Runtime::Current();
  auto* script = rt ? rt->GetSystem<InputScriptSystem>() : nullptr;
  return script && script->failed();
}

void StepFrame(Runtime& runtime, float dt) {
  runtime.Step(dt);
  // Read after the step, so the frame in which Escape is pressed still completes and the loop ends
  // before the next one.
  if (Input::GetEscapeDown()) Application::Quit();
}

int RunHeadless(const AppOptions& options) {
  Runtime* rt = Runtime::Current();
  if (!rt) return 1;
  // Negative means --frames was not given: one frame, or a cap of 10,000,000 (about 46 hours of
  // simulated time) when a script or the bot should end the run. An explicit 0 is kept and runs no
  // frame.
  int frames = options.frames;
  // A script or the bot ends the run itself.
  if (frames < 0) frames = options.script.empty() && !options.autoplay ? 1 : 10'000'000;
  const float step = 1.0f / 60.0f;
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) StepFrame(*rt, step);
  // From here a failure only sets the status, so one output that cannot be written does not keep
  // the others from being tried.
  int status = FinishHeadlessRun(options);
  if (!WriteRunEndFiles()) status = 1;
  if (!options.dumpState.empty()) {
    std::string error;
    if (!WriteSnapshot(options.dumpState, error)) {
      std::fprintf(stderr, "arkisles: --dump-state: %s\n", error.c_str());
      status = 1;
    }
  }
  if (!Application::failure().empty()) {
    std::fprintf(stderr, "arkisles: %s\n", Application::failure().c_str());
    return 1;
  }
  return ScriptFailed() ? 1 : status;
}

int RunApp(int argc, char** argv, const InstallContent& install) {
  AppOptions options;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseAppOptions(args, options);
  if (!parsed.ok) return ReportBadOption(parsed.error);
  if (parsed.helpRequested) {
    std::printf("%s", AppUsage().c_str());
    return 0;
  }
  Application::SetHeadless(options.headless);
  if (int status = UseAssetFolder(options); status != 0) return status;
  if (!CheckOutputs(options)) return 2;
  if (std::string why; !options.dataDir.empty() && !DataFolder::SetOverride(options.dataDir, &why))
    return ReportBadOption("--data-dir: cannot use the folder " + QuotedArgument(options.dataDir) + ": " + why);
  // Without --seed the low 32 bits of the clock are used, so runs differ; a given seed, 0
  // included, is used as it is.
  uint32_t seed = options.seed.value_or(static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count() & 0xffffffffu));
  // Seeded before the content is installed, so random draws made while the first scene loads also
  // follow the seed.
  Random::InitState(seed);
  if (!options.headless) return RunWindowed(options, install);

  // Must exist before install, which loads the first scene; RunHeadless then finds it through
  // Runtime::Current.
  Runtime runtime;
  std::string error;
  if (int status = install(options, error); status != 0) return ReportInstallError(status, error);
  return RunHeadless(options);
}

int ReportInstallError(int status, const std::string& error) {
  // Status 2 alone is not enough: "--level: ..." gets the usage text, while a message without the
  // leading dashes is printed on its own.
  if (status == 2 && error.rfind("--", 0) == 0) return ReportBadOption(error);
  std::fprintf(stderr, "arkisles: %s\n", error.c_str());
  return status;
}

}  // namespace platform
