#pragma once
// The references recorded while Instantiate copies a hierarchy (see RefBase in Object.h).
// Only the runtime's copy code reads it.
#include <unordered_set>

#include "platform/core/Object.h"

namespace platform::detail {

struct CloneContext {
  std::unordered_set<RefBase*> refs;
};

}  // namespace platform::detail
