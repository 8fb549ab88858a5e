#include "content/look/Decorations.h"

namespace content::look {

platform::GameObject* BuildDecorationLibrary(platform::Transform*) { return nullptr; }

}  // namespace content::look
