// The command line on arbitrary bytes, split into arguments at NUL: the parser either accepts
// with values in their ranges or names what is wrong.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  const char* p = reinterpret_cast<const char*>(data);
  const char* end = p + size;
  while (p < end) {
    const char* nul = p;
    while (nul < end && *nul != '\0') ++nul;
    args.emplace_back(p, nul);
    p = nul + 1;
  }
  platform::AppOptions o;
  const platform::ParseResult r = platform::ParseAppOptions(args, o);
  if (!r.ok) {
    if (r.error.empty()) std::abort();
    return 0;
  }
  if (o.frames < -1 || o.level < 0 || o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384)
    std::abort();
  return 0;
}
