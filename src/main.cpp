// arkisles: the game.
#include "content/Scenes.h"
#include "platform/app/App.h"

// RunApp drives the program and calls content::Install through this callback.
int main(int argc, char** argv) {
  return platform::RunApp(argc, argv, [](const platform::AppOptions& options, std::string& error) {
    return content::Install(options, error);
  });
}
