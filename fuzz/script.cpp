// The --script reader on arbitrary bytes: it either refuses the script with "FILE:LINE: ..."
// and no commands, or returns commands in time order that carry their line and finite values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const platform::ScriptParse p = platform::ParseInputScript(source, "fuzz.txt");
  if (!p.ok()) {
    if (!p.commands.empty() || p.error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  double last = 0.0;
  for (const platform::ScriptCommand& c : p.commands) {
    if (!std::isfinite(c.time) || c.time < last || c.line < 1) std::abort();
    if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y)) std::abort();
    if (c.text.find('\0') != std::string::npos || c.text.find('\n') != std::string::npos) std::abort();
    last = c.time;
  }
  return 0;
}
