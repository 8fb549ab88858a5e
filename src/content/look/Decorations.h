#pragma once
// The decoration library islands are dressed from: one template per direct child, each with a
// mesh whose bounds give its size.
#include "platform/core/GameObject.h"

namespace content::look {

// Builds the library under `parent` (inactive, so its templates never show) and returns it.
platform::GameObject* BuildDecorationLibrary(platform::Transform* parent);

}  // namespace content::look
