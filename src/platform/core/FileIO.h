#pragma once
// Whole-file reads and writes for the app's inputs and outputs (scripts, snapshots, pictures),
// with errors that give the reason in words, the system's where it has one ("No such file or
// directory", "folder \"out\": Permission denied"). Callers put the path in front.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus {
  Ok,
  Missing,     // no such file
  NotRegular,  // a folder, a FIFO, a device...: "is a folder, not a file", "is a FIFO, not a regular file"
  TooLarge,    // over the cap when opened: "is larger than N bytes"
  Failed,      // the system's reason
};

// Reads `path` into `out` when it is a regular file of at most `maxBytes` (a file that grows
// while read is cut at the size it had when opened). Opening does not block on a FIFO or a
// device. The reason in `error` unless Ok.
ReadStatus ReadFileStatus(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
inline bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  return ReadFileStatus(path, maxBytes, out, error) == ReadStatus::Ok;
}

// Writes `bytes` to `path` (created or truncated). Every write and the close are checked, so
// a full disk is reported; a FIFO that no program reads fails at once rather than blocking.
// False with the reason in `error`.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);
// The same, adding `bytes` at the end of the file.
bool AppendToFile(const std::string& path, std::string_view bytes, std::string& error);

// Whether a file can be written at `path` later in the run: the path is not a folder, its
// folder exists and is writable. False with the reason in `error`.
bool CheckOutputPath(const std::string& path, std::string& error);

}  // namespace platform
