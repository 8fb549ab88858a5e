#pragma once
// Standard and math headers nearly every unit reaches through the core headers, parsed once
// per build folder instead of once per unit. Only outside headers belong here: a change to one
// of ours must not rebuild the whole project through this file.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
