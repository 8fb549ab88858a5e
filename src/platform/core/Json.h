#pragma once
// The JSON reader and writer the game and the runtime share. Headers include JsonFwd.h.
#include <nlohmann/json.hpp>

#include "platform/core/JsonFwd.h"
