// The layout showcase is built on the map generator once it exists; until then it shows a
// hand-placed sample of the same pieces.
#include "content/showcase/Showcases.h"

namespace content::showcase {

void BuildLayout(const platform::AppOptions& options) { BuildGallery(options); }

}  // namespace content::showcase
