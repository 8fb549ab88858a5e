#include "platform/core/AssetFolder.h"

#include <SDL.h>

#include <filesystem>

namespace platform {

namespace {

std::string& Override() {
  static std::string folder;
  return folder;
}

std::string BuildFolder() { return ARK_ASSET_DIR; }

// assets/ beside the program, so an installed copy finds its files.
std::string BesideProgram() {
  static const std::string folder = [] {
    char* base = SDL_GetBasePath();  // ends with a separator; needs no SDL_Init
    std::string f = base ? std::string(base) + "assets" : std::string("assets");
    SDL_free(base);
    return f;
  }();
  return folder;
}

}  // namespace

std::string AssetFolder() {
  if (!Override().empty()) return Override();
  std::error_code ec;
  if (std::filesystem::is_directory(BuildFolder(), ec)) return BuildFolder();
  return BesideProgram();
}

void SetAssetFolder(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  Override() = f;
}

std::string DefaultAssetFolders() { return "\"" + BuildFolder() + "\", then \"" + BesideProgram() + "\""; }

}  // namespace platform
