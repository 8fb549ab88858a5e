#pragma once
// The JSON type names for headers, without the library's body (a few thousand lines instead
// of tens of thousands). Source files that build, read or write JSON values include Json.h.
#include <nlohmann/json_fwd.hpp>

namespace platform {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
}  // namespace platform
