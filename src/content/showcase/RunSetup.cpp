#include "content/showcase/Showcases.h"

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"

namespace content::showcase {

bool InstallRunOptions(const platform::AppOptions& options, std::string& error) {
  using namespace platform;
  Runtime* rt = Runtime::Current();
  if (!rt) return true;
  // The window sets the screen size itself; a headless run takes it from the flags.
  if (Application::isHeadless()) Screen::SetSize(options.width, options.height);
  InputSystem::Get();
  UISystem::Get();
  if (!options.script.empty() && !rt->GetSystem<InputScriptSystem>() &&
      !InputScriptSystem::Install(options.script, error)) {
    error = "script " + error;
    return false;
  }
  return true;
}

}  // namespace content::showcase
