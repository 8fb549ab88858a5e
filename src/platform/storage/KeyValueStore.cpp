// The store's file handling uses POSIX calls (open/fsync/rename) because the atomic replace
// needs the data on disk before the rename, which the standard streams cannot promise.
#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int32_t, float, std::string>;
using Entries = std::map<std::string, Value>;

struct Store {
  Entries entries;
  std::string path;
  bool loaded = false;
  uint64_t folderRevision = 0;
  // False when the file must not be replaced (no folder, unreadable file, damaged file that
  // could not be moved aside): the store then lives in memory only.
  bool writable = false;
  bool writeWarned = false;
  KeyValueStore::WriteFault fault = KeyValueStore::WriteFault::None;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string TempPath(const std::string& path) { return path + ".tmp"; }

std::string ErrnoText(int err) { return std::strerror(err); }

// ---- reading ----

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& out, int& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  }
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return ReadResult::Failed;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

std::optional<float> DecodeFloat(const Json& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<int32_t> DecodeInt(const Json& v) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

// Parses the file text; on failure returns false and says why in `reason`.
bool Decode(const std::string& text, Entries& out, std::string& reason) {
  if (text.empty()) {
    reason = "the file is empty";
    return false;
  }
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    reason = "not valid JSON";
    return false;
  }
  if (!root.is_object() || !root.contains("version") || !root.contains("entries")) {
    reason = "expected an object with \"version\" and \"entries\"";
    return false;
  }
  if (root["version"] != 1) {
    reason = "unknown version " + root["version"].dump();
    return false;
  }
  const Json& entries = root["entries"];
  if (!entries.is_object()) {
    reason = "\"entries\" is not an object";
    return false;
  }
  for (const auto& [key, typed] : entries.items()) {
    std::optional<Value> value;
    if (typed.is_object() && typed.size() == 1) {
      if (typed.contains("int")) {
        if (auto i = DecodeInt(typed["int"])) value = *i;
      } else if (typed.contains("float")) {
        if (auto f = DecodeFloat(typed["float"])) value = *f;
      } else if (typed.contains("string") && typed["string"].is_string()) {
        value = typed["string"].get<std::string>();
      }
    }
    if (!value) {
      reason = "entry \"" + key + "\" is not a valid int, float or string";
      return false;
    }
    out.emplace(key, std::move(*value));
  }
  return true;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves a damaged store file out of the way so it can be examined later. Returns false when it
// could not be moved (the file must then not be overwritten).
bool MoveAside(const std::string& path, const std::string& reason) {
  const std::string base = path + ".damaged-" + UtcStamp();
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Warning("Key-value store file " + path + " is damaged (" + reason +
                 ") and could not be moved to " + aside + " (" + ec.message() +
                 "); saved data stays in memory for this run");
    return false;
  }
  Log::Warning("Key-value store file " + path + " is damaged (" + reason + "); moved it to " +
               aside + " and started with an empty store");
  return true;
}

void LoadFromDisk(Store& s) {
  s.entries.clear();
  s.loaded = true;
  s.folderRevision = DataFolder::Revision();
  s.writable = false;
  s.writeWarned = false;
  s.path = DataFolder::File(KeyValueStore::kFileName);
  if (s.path.empty()) return;  // DataFolder has said why

  // A temporary file left by an interrupted write never holds anything the store file lacks:
  // the store file is only replaced once the temporary one is complete.
  std::error_code ec;
  fs::remove(TempPath(s.path), ec);

  std::string text;
  int err = 0;
  switch (ReadWholeFile(s.path, text, err)) {
    case ReadResult::Missing:
      s.writable = true;
      return;
    case ReadResult::Failed:
      Log::Warning("Cannot read key-value store file " + s.path + " (" + ErrnoText(err) +
                   "); saved data stays in memory for this run");
      return;
    case ReadResult::Ok:
      break;
  }
  Entries parsed;
  std::string reason;
  if (Decode(text, parsed, reason)) {
    s.entries = std::move(parsed);
    s.writable = true;
  } else {
    s.writable = MoveAside(s.path, reason);
  }
}

Store& Loaded() {
  Store& s = TheStore();
  if (!s.loaded || s.folderRevision != DataFolder::Revision()) LoadFromDisk(s);
  return s;
}

// ---- writing ----

Json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // The shortest decimal that reads back as the same float keeps the file readable ("0.1",
  // not "0.10000000149011612"); read as a double and narrowed, it gives `f` again.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, f);
  double shortest = f;
  std::from_chars(buf, res.ptr, shortest);
  return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

std::string Encode(const Entries& entries) {
  Json out = Json::object();
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out[key] = {{"int", *i}};
    } else if (const auto* f = std::get_if<float>(&value)) {
      out[key] = {{"float", EncodeFloat(*f)}};
    } else {
      out[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  const Json root = {{"version", 1}, {"entries", std::move(out)}};
  return root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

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

bool WriteToDisk(Store& s) {
  if (!s.writable) return false;
  const std::string text = Encode(s.entries);
  const std::string tmp = TempPath(s.path);

  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

template <class T>
void Set(const std::string& key, T value) {
  Store& s = Loaded();
  auto it = s.entries.find(key);
  if (it != s.entries.end()) {
    if (const T* old = std::get_if<T>(&it->second); old && *old == value) return;
    it->second = std::move(value);
  } else {
    s.entries.emplace(key, std::move(value));
  }
  WriteToDisk(s);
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

void KeyValueStore::SetInt(const std::string& key, int32_t value) { Set<int32_t>(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Set<float>(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Set<std::string>(key, value);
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
  if (s.entries.erase(key) > 0) WriteToDisk(s);
}

void KeyValueStore::DeleteAll() {
  Store& s = Loaded();
  if (s.entries.empty()) return;
  s.entries.clear();
  WriteToDisk(s);
}

bool KeyValueStore::Save() { return WriteToDisk(Loaded()); }

void KeyValueStore::Reload() { LoadFromDisk(TheStore()); }

std::string KeyValueStore::FilePath() { return Loaded().path; }

void KeyValueStore::SetWriteFaultForTesting(WriteFault fault) { TheStore().fault = fault; }

}  // namespace platform
