#pragma once
// Whole-file reads and writes for the app's inputs and outputs (scripts, snapshots, pictures),
// with errors that give the reason in words, the system's where it has one ("No such file or
// directory", "folder \"out\": Permission denied"). Callers put the path in front.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Reads `path` into `out` when it is a regular file of at most `maxBytes`. Opening does not
// block on a FIFO or a device. False with the reason in `error` otherwise.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// Writes `bytes` to `path` (created or truncated). Every write and the close are checked, so
// a full disk is reported. False with the reason in `error`.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// Whether a file can be written at `path` later in the run: the path is not a folder, its
// folder exists and is writable. False with the reason in `error`.
bool CheckOutputPath(const std::string& path, std::string& error);

}  // namespace platform
