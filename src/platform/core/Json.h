#pragma once
// The JSON reader and writer the game and the runtime share.
#include <nlohmann/json.hpp>

namespace platform {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
}  // namespace platform
