#pragma once
// The folder the shipped files are read from (design records in data/, fonts in fonts/).
#include <string>

namespace platform {

// The folder set by SetAssetFolder, else the build's own assets folder when it exists, else
// assets/ beside the program. Without a trailing separator.
std::string AssetFolder();
// Uses `folder` from now on (the app's --assets); empty returns to the default.
void SetAssetFolder(const std::string& folder);
// The folders AssetFolder() chooses from when none is set, in order (for error messages).
std::string DefaultAssetFolders();

}  // namespace platform
