#include "platform/storage/DataFolder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct FolderState {
  std::string overridePath;
  bool hasOverride = false;
  std::string defaultPath;
  bool defaultResolved = false;
  uint64_t revision = 1;
};

FolderState& State() {
  static FolderState st;
  return st;
}

std::string WithoutTrailingSeparator(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

const std::string& DefaultPath() {
  FolderState& st = State();
  if (!st.defaultResolved) {
    st.defaultResolved = true;
    // Needs no SDL_Init; creates the folder when missing.
    if (char* pref = SDL_GetPrefPath("ArkIsles", "ArkIsles")) {
      st.defaultPath = WithoutTrailingSeparator(pref);
      SDL_free(pref);
    } else {
      Log::Warning(std::string("No per-user data folder (") + SDL_GetError() +
                   "); saved data stays in memory for this run");
    }
  }
  return st.defaultPath;
}

}  // namespace

std::string DataFolder::Path() {
  const FolderState& st = State();
  return st.hasOverride ? st.overridePath : DefaultPath();
}

bool DataFolder::SetOverride(const std::string& dir) {
  FolderState& st = State();
  ++st.revision;
  if (dir.empty()) {
    st.hasOverride = false;
    st.overridePath.clear();
    return true;
  }
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(dir), ec);
  if (ec) p = fs::path(dir);
  st.hasOverride = true;
  st.overridePath = WithoutTrailingSeparator(p.lexically_normal().string());
  fs::create_directories(p, ec);
  std::error_code dirEc;
  if (!fs::is_directory(p, dirEc)) {
    Log::Warning("Cannot use data folder " + st.overridePath + ": " +
                 (ec ? ec.message() : std::string("not a folder")));
    return false;
  }
  return true;
}

std::string DataFolder::File(const std::string& name) {
  const std::string dir = Path();
  if (dir.empty()) return std::string();
  return (fs::path(dir) / name).string();
}

uint64_t DataFolder::Revision() { return State().revision; }

}  // namespace platform
