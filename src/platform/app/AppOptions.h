#pragma once
// Command-line options of `arkisles`, parsed once by the app and read by content and modules.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AppOptions {
  bool headless = false;
  int frames = -1;                  // -1: run until quit (headless default: 1 frame... see usage)
  std::optional<uint32_t> seed;     // shared random source seed
  std::string dataDir;              // empty: the per-user data folder
  std::string dumpState;            // JSON scene snapshot written after the run
  int level = 0;                    // 0: from saved progress
  std::string script;               // timed input script
  std::string screenshot;           // PNG of the last frame
  std::string showcase;             // name of a showcase scene instead of the game
  std::string assetDir;             // empty: the default asset folder (see AssetFolder.h)
  int width = 540, height = 960;    // window size in window units
  bool autoplay = false;            // the bot plays the level
  std::string result;               // JSON summary of the run, written at its end
};

struct ParseResult {
  bool ok = true;
  bool helpRequested = false;
  std::string error;  // names the bad flag or value
};

// Parses argv[1..]; on error `ok` is false and `error` says what is wrong. A value is the next
// argument unless that starts with "--" (then the value is missing), or follows "=".
ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions& out);
std::string AppUsage();
// A command-line value for a message: quoted, with line breaks and other control characters
// escaped, so the message stays one line.
std::string QuotedArgument(const std::string& value);

}  // namespace platform
