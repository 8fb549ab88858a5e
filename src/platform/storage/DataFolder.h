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
  // if missing. An empty `dir` returns to the default folder. Returns false when the folder
  // cannot be created, with the reason in `why` when given, else in one warning; the override
  // stays in place so nothing is written to the default folder by mistake.
  static bool SetOverride(const std::string& dir, std::string* why = nullptr);
  // `name` inside the folder; empty when Path() is empty.
  static std::string File(const std::string& name);
  // Grows by one each time the folder changes, so users of the folder can tell when to re-read.
  static uint64_t Revision();

  // An advisory lock (flock) on the lock file "arkisles.lock" in the folder, so two running
  // games never write the same files. Once taken it is kept until the folder changes or the
  // process ends; asking again while held answers Held at once.
  enum class LockStatus {
    Held,    // this process holds it
    Busy,    // another running process holds it; `detail` names its process id when known
    Failed,  // no folder, or the lock file cannot be opened or locked; `detail` says why
  };
  static constexpr const char* kLockFileName = "arkisles.lock";
  static LockStatus Lock(std::string& detail);
};

}  // namespace platform
