#pragma once
// Private to the render module: the OpenGL backend (ES 3.0 rules; desktop 3.3 core runs the
// same code). Needs a current GL context.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace platform {

// nullptr with a message in `error` when the shaders or framebuffers cannot be made.
std::unique_ptr<RenderBackend> MakeGLBackend(bool es, std::string& error);

}  // namespace platform
