#pragma once
// The JSON reader and writer the game and the runtime share. Headers include JsonFwd.h.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFwd.h"

namespace platform {

// Follows JSON text one character at a time: Inside(c) is true for each character of a string,
// its quotes included, so scans outside strings skip them.
struct JsonStringState {
  bool inString = false, escaped = false;
  bool Inside(char c) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      return true;
    }
    return inString = c == '"';
  }
};

// The number that starts at `begin` in JSON text, outside strings: its length, and whether it
// lies beyond a double. JSON allows such a number, but the reader refuses the whole text at it.
struct JsonNumberToken {
  size_t length;
  bool beyondDouble;
};
inline JsonNumberToken ScanJsonNumber(std::string_view text, size_t begin) {
  size_t end = begin;
  auto numeric = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
  while (end < text.size() && numeric(text[end])) ++end;
  const std::string token(text.substr(begin, end - begin));
  return {end - begin, std::isinf(std::strtod(token.c_str(), nullptr))};
}
}  // namespace platform
