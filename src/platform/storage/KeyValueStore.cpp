// The store's file handling uses POSIX calls: the atomic replace needs the data on disk before
// the rename, which the standard streams cannot promise. The file is read as a regular file
// with a size cap (a FIFO or a device under the store's name must neither hang nor flood the game).
//
// Two running games on one data folder: the first to load takes the folder's lock and is the
// only writer; the other reads the file and writes nothing. Each temporary file carries its
// writer's process id and a counter, so no writer truncates or deletes another's; leftovers of
// a crashed writer are deleted only by the lock holder, which is the only possible writer.
#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/StoreFormat.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Value = StoreFormat::Value;
using Entries = StoreFormat::Entries;

// Bad entries named one per line; a file with more gets a count for the rest.
constexpr size_t kNamedDrops = 20;

struct Store {
  Entries entries;
  std::string path;
  bool loaded = false;
  uint64_t folderRevision = 0;
  // False when the file must not be replaced (no folder, folder in use by another game,
  // unreadable file, damaged file that could not be moved aside): the store then lives in
  // memory only.
  bool writable = false;
  bool writeWarned = false;
  uint64_t tempCounter = 0;
  KeyValueStore::WriteFault fault = KeyValueStore::WriteFault::None;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// ---- temporary files: "<store>.tmp.<pid>.<counter>"; earlier versions used "<store>.tmp" ----

std::string TempBase(const std::string& path) { return path + ".tmp"; }

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsTemporaryName(std::string_view name, std::string_view base) {
  if (name == base) return true;
  if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base ||
      name[base.size()] != '.') {
    return false;
  }
  const std::string_view rest = name.substr(base.size() + 1);
  const size_t dot = rest.find('.');
  return dot != std::string_view::npos && AllDigits(rest.substr(0, dot)) &&
         AllDigits(rest.substr(dot + 1));
}

// Only called while holding the folder's lock: no other process can be writing one.
void RemoveStaleTemporaries(const std::string& path) {
  const fs::path p(path);
  const std::string base = TempBase(p.filename().string());
  std::error_code ec;
  for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindEc;
    if (IsTemporaryName(it->path().filename().string(), base) &&
        it->symlink_status(kindEc).type() == fs::file_type::regular) {
      fs::remove(it->path(), kindEc);
    }
  }
}

int CreateTemporary(Store& s, std::string& tmp) {
  const std::string prefix = TempBase(s.path) + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A crashed earlier process with the same id may have left this name: take the next.
    tmp = prefix + std::to_string(++s.tempCounter);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// ---- reading ----

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves a damaged store file out of the way, byte for byte, so it can be examined later.
// Returns false when it could not be moved (the file must then not be overwritten).
bool MoveAside(const std::string& path, std::string& aside, std::string& why) {
  const std::string base = path + ".damaged-" + UtcStamp();
  aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  why = ec ? ec.message() : std::string();
  return !ec;
}

// Takes the folder's lock, saying why when it cannot. Busy: another running game holds it.
// Failed (a file system that cannot lock): the game still saves, as a game on its own would.
DataFolder::LockStatus TakeFolderLock() {
  std::string detail;
  const DataFolder::LockStatus status = DataFolder::Lock(detail);
  if (status == DataFolder::LockStatus::Busy) {
    Log::Warning("Data folder " + DataFolder::Path() + " is in use by another running game" + detail +
                 "; this one reads the saved data but saves nothing");
  } else if (status == DataFolder::LockStatus::Failed) {
    Log::Warning("Cannot lock data folder " + DataFolder::Path() + " (" + detail +
                 "); saving without the lock, so a second running game could change it too");
  }
  return status;
}

bool Persist(Store& s);

void ReportDamage(Store& s, const StoreFormat::Decoded& d, bool mayWrite) {
  const std::string file = "Key-value store file " + s.path;
  for (size_t i = 0; i < d.dropped.size() && i < kNamedDrops; ++i) {
    Log::Warning(file + ": dropped entry " + StoreFormat::Quote(d.dropped[i].key) + " (" +
                 d.dropped[i].reason + ")");
  }
  std::string what = d.error;
  if (what.empty()) {
    const size_t n = d.dropped.size();
    what = std::to_string(n) + (n == 1 ? " bad entry" : " bad entries") +
           (n > kNamedDrops ? ", the first " + std::to_string(kNamedDrops) : std::string()) +
           " named above";
  }
  const std::string kept = s.entries.empty()
                               ? std::string("started with an empty store")
                               : "kept its " + std::to_string(s.entries.size()) + " valid entries";
  if (!mayWrite) {
    Log::Warning(file + " is damaged (" + what + "); left it in place for the game that uses " +
                 "the folder, and " + kept);
    return;
  }
  std::string aside, why;
  if (!MoveAside(s.path, aside, why)) {
    Log::Warning(file + " is damaged (" + what + ") and could not be moved to " + aside + " (" +
                 why + "); " + kept + ", in memory only for this run");
    return;
  }
  Log::Warning(file + " is damaged (" + what + "); moved it to " + aside + " and " + kept);
  s.writable = true;
  if (!s.entries.empty()) Persist(s);  // the next start finds a sound file
}

void LoadFromDisk(Store& s) {
  s.entries.clear();
  s.loaded = true;
  s.folderRevision = DataFolder::Revision();
  s.writable = false;
  s.writeWarned = false;
  s.path = DataFolder::File(KeyValueStore::kFileName);
  if (s.path.empty()) return;  // DataFolder has said why

  std::string text, why;
  const ReadStatus read = ReadFileStatus(s.path, StoreFormat::kMaxFileBytes, text, why);
  if (read == ReadStatus::Failed || read == ReadStatus::NotRegular) {
    if (read == ReadStatus::NotRegular) why = "it " + why;
    Log::Warning("Cannot read key-value store file " + s.path + " (" + why +
                 "); saved data stays in memory for this run");
    return;
  }
  const DataFolder::LockStatus lock = TakeFolderLock();
  const bool mayWrite = lock != DataFolder::LockStatus::Busy;
  // A temporary file left by an interrupted write never holds anything the store file lacks:
  // the store file is only replaced once the temporary one is complete. Without the lock it
  // may be another game's write in progress.
  if (lock == DataFolder::LockStatus::Held) RemoveStaleTemporaries(s.path);
  if (read == ReadStatus::Missing) {
    s.writable = mayWrite;
    return;
  }
  StoreFormat::Decoded decoded;
  if (read == ReadStatus::TooLarge) {
    decoded.error = "longer than the " + StoreFormat::LimitText() + " limit";
  } else {
    decoded = StoreFormat::Decode(text);
  }
  s.entries = std::move(decoded.entries);
  if (decoded.error.empty() && decoded.dropped.empty()) {
    s.writable = mayWrite;
  } else {
    ReportDamage(s, decoded, mayWrite);
  }
}

Store& Loaded() {
  Store& s = TheStore();
  if (!s.loaded || s.folderRevision != DataFolder::Revision()) LoadFromDisk(s);
  return s;
}

// ---- writing ----

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& path) {
  // Makes the rename itself durable; a failure here loses nothing already written.
  const std::string dir = fs::path(path).parent_path().string();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteFailed(Store& s, const std::string& step, int err) {
  if (!s.writeWarned) {
    s.writeWarned = true;
    Log::Warning("Cannot save key-value store file " + s.path + " (" + step + ": " +
                 ErrnoText(err) + "); changes are kept in memory only");
  }
  return false;
}

bool WriteToDisk(Store& s, const std::string& text) {
  if (!s.writable) return false;
  std::string tmp;
  const int fd = CreateTemporary(s, tmp);
  if (fd < 0) return WriteFailed(s, "create " + tmp, errno);

  if (s.fault == KeyValueStore::WriteFault::CrashBeforeRename) {
    WriteAll(fd, text.data(), text.size() / 2);
    ::close(fd);
    return WriteFailed(s, "simulated crash while writing " + tmp, EIO);
  }

  if (!WriteAll(fd, text.data(), text.size()) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return WriteFailed(s, "write " + tmp, err);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return WriteFailed(s, "close " + tmp, err);
  }
  if (::rename(tmp.c_str(), s.path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return WriteFailed(s, "rename " + tmp, err);
  }
  SyncFolder(s.path);
  s.writeWarned = false;
  return true;
}

// The file's text for the content, or nothing when the reader would refuse it as too long.
std::optional<std::string> EncodeWithinLimit(const Entries& entries) {
  std::string text = StoreFormat::Encode(entries);
  if (text.size() > StoreFormat::kMaxFileBytes) return std::nullopt;
  return text;
}

bool Persist(Store& s) {
  const auto text = EncodeWithinLimit(s.entries);
  if (!text) {
    Log::Error("Cannot save key-value store file " + s.path + ": it would be longer than the " +
               StoreFormat::LimitText() + " limit");
    return false;
  }
  return WriteToDisk(s, *text);
}

void Set(const std::string& key, Value value) {
  if (const std::string refusal = StoreFormat::Refusal(key, value); !refusal.empty()) {
    Log::Error("Cannot store key " + StoreFormat::Quote(key) + ": " + refusal);
    return;
  }
  Store& s = Loaded();
  auto it = s.entries.find(key);
  std::optional<Value> old;
  if (it != s.entries.end()) {
    if (StoreFormat::Same(it->second, value)) return;
    old = std::move(it->second);
    it->second = std::move(value);
  } else {
    it = s.entries.emplace(key, std::move(value)).first;
  }
  const auto text = EncodeWithinLimit(s.entries);
  if (!text) {
    if (old) {
      it->second = std::move(*old);
    } else {
      s.entries.erase(it);
    }
    Log::Error("Cannot store key " + StoreFormat::Quote(key) + ": the store's file would be " +
               "longer than the " + StoreFormat::LimitText() + " limit");
    return;
  }
  WriteToDisk(s, *text);
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
  const Store& s = Loaded();
  const auto it = s.entries.find(key);
  if (it == s.entries.end()) return defaultValue;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : defaultValue;
}

}  // namespace

void KeyValueStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) {
  return Get<int32_t>(key, defaultValue);
}
float KeyValueStore::GetFloat(const std::string& key, float defaultValue) {
  return Get<float>(key, defaultValue);
}
std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue);
}

bool KeyValueStore::HasKey(const std::string& key) { return Loaded().entries.count(key) > 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  Store& s = Loaded();
  if (s.entries.erase(key) > 0) Persist(s);
}

void KeyValueStore::DeleteAll() {
  Store& s = Loaded();
  if (s.entries.empty()) return;
  s.entries.clear();
  Persist(s);
}

bool KeyValueStore::Save() { return Persist(Loaded()); }

void KeyValueStore::Reload() { LoadFromDisk(TheStore()); }

std::string KeyValueStore::FilePath() { return Loaded().path; }

void KeyValueStore::SetWriteFaultForTesting(WriteFault fault) { TheStore().fault = fault; }

}  // namespace platform
