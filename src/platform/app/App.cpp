#include "platform/app/App.h"

#include <chrono>
#include <cstdio>

#include "platform/app/Windowed.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"

namespace platform {

int RunHeadless(const AppOptions& options) {
  Runtime* rt = Runtime::Current();
  if (!rt) return 1;
  int frames = options.frames;
  if (frames < 0) frames = options.script.empty() ? 1 : 10'000'000;
  const float step = 1.0f / 60.0f;
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) rt->Step(step);
  if (int status = FinishHeadlessRun(options); status != 0) return status;
  if (!options.dumpState.empty()) {
    std::string error;
    if (!WriteSnapshot(options.dumpState, error)) {
      std::fprintf(stderr, "arkisles: %s\n", error.c_str());
      return 1;
    }
  }
  if (!Application::failure().empty()) {
    std::fprintf(stderr, "arkisles: %s\n", Application::failure().c_str());
    return 1;
  }
  return 0;
}

int RunApp(int argc, char** argv, const InstallContent& install) {
  AppOptions options;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseAppOptions(args, options);
  if (!parsed.ok) {
    std::fprintf(stderr, "arkisles: %s\n%s", parsed.error.c_str(), AppUsage().c_str());
    return 2;
  }
  if (parsed.helpRequested) {
    std::printf("%s", AppUsage().c_str());
    return 0;
  }
  Application::SetHeadless(options.headless);
  if (!options.dataDir.empty() && !DataFolder::SetOverride(options.dataDir)) {
    std::fprintf(stderr, "arkisles: --data-dir: cannot use the folder \"%s\"\n", options.dataDir.c_str());
    return 2;
  }
  uint32_t seed = options.seed.value_or(static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count() & 0xffffffffu));
  Random::InitState(seed);
  if (!options.headless) return RunWindowed(options, install);

  Runtime runtime;
  std::string error;
  if (int status = install(options, error); status != 0) {
    std::fprintf(stderr, "arkisles: %s\n", error.c_str());
    return status;
  }
  return RunHeadless(options);
}

}  // namespace platform
