#pragma once
// The persistent key-value store: whole numbers, reals and texts under string keys.
//
// Everything lives in one file, "store.json" in the data folder, read on first use and
// replaced atomically on every change (a temporary file of this process in the same folder is
// written, flushed to disk and renamed over the old one), so a crash at any moment leaves either
// the old or the new content. Setting a key to the value it already holds writes nothing.
//
// Every value stored reads back exactly. Refused, with one error line and the store unchanged:
// non-finite reals, keys or texts that are not valid UTF-8, and a change that would make the
// file longer than the reader's limit (StoreFormat::kMaxFileBytes, 4 MiB).
//
// One writer per data folder: the first game to load the store holds the folder's lock
// (DataFolder::Lock) for the rest of its run. A second game on the same folder logs one warning
// that the folder is in use, reads the saved data and writes nothing (Save() returns false).
//
// Failures never stop the game:
// - a damaged file is moved aside to "store.json.damaged-<UTC time>" (kept byte for byte) with
//   one warning naming both files. When only some entries are bad, each is named in a warning
//   line, the valid ones are kept and written to a fresh file at once; when the file as a whole
//   is unusable (not JSON, not the shape below, longer than the limit) the store starts empty;
// - a file that cannot be read (also: not a regular file, such as a FIFO or a device), or no
//   data folder at all: one warning, and the store works in memory only for this run (the
//   unreadable file is left untouched);
// - a failed write: one warning (until a write succeeds again); the change stays in memory.
//
// File shape: {"version": 1, "entries": {"<key>": {"int": 3} | {"float": 0.5} |
// {"string": "text"}}} (StoreFormat reads and writes it).
#include <cstdint>
#include <string>

namespace platform {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "store.json";

  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  // A key stored with another type reads as the default.
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the current content now (changes are already written as they happen). Returns
  // true when the file was written.
  static bool Save();
  // Drops the content in memory and reads the file again, e.g. after the data folder changed.
  // A change of the data folder (DataFolder::SetOverride) is also noticed on the next call.
  static void Reload();
  static void Load() { Reload(); }

  // Path of the store file; empty when there is no data folder.
  static std::string FilePath();

  // Test hook: makes the next writes stop after half of the temporary file, as a crash would
  // (the partial temporary file stays, the store file is not replaced).
  enum class WriteFault { None, CrashBeforeRename };
  static void SetWriteFaultForTesting(WriteFault fault);
};

}  // namespace platform
