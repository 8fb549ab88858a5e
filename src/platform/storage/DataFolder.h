#pragma once
// The per-user folder where the game keeps its files (the key-value store, timed events...).
#include <cstdint>
#include <string>

namespace platform {

class DataFolder {
 public:
  // The folder, without a trailing separator. By default the user's preference folder
  // (created on first use). Empty when no folder can be had: callers then keep their data in
  // memory only (one warning is logged).
  static std::string Path();
  // Use `dir` instead (the app's --data-dir, tests' temporary folders); the folder is created
  // if missing. An empty `dir` returns to the default folder. Returns false, with one warning,
  // when the folder cannot be created; the override stays in place so nothing is written to
  // the default folder by mistake.
  static bool SetOverride(const std::string& dir);
  // `name` inside the folder; empty when Path() is empty.
  static std::string File(const std::string& name);
  // Grows by one each time the folder changes, so users of the folder can tell when to re-read.
  static uint64_t Revision();
};

}  // namespace platform
