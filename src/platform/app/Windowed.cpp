// Placeholder until the window and renderer exist: no windowed mode yet.
#include "platform/app/Windowed.h"

#include <cstdio>

namespace platform {

int RunWindowed(const AppOptions&, const InstallContent&) {
  std::fprintf(stderr, "arkisles: this build has no window yet; run with --headless\n");
  return 1;
}

int FinishHeadlessRun(const AppOptions& options) {
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "arkisles: --screenshot needs the renderer, which this build lacks\n");
    return 1;
  }
  return 0;
}

}  // namespace platform
