/*
 * Decides which folder holds the saved files and guards it with a file lock. One process-wide
 * state records the override, the default folder once looked up, and the lock held. Path prefers
 * the override; File and Lock build on Path. Changing the folder raises the revision and drops a
 * lock that belongs to a different folder.
 */
#include "platform/storage/DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
  int lockFd = -1;  // held by this process for the folder `lockedPath`
  std::string lockedPath;
};

FolderState& State() {
  static FolderState st;
  return st;
}

// Keeps at least one character, so the root "/" survives.
std::string WithoutTrailingSeparator(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

const std::string& DefaultPath() {
  FolderState& st = State();
  if (!st.defaultResolved) {
    // Set before the lookup, so a failure is remembered too and the warning is not repeated.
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

// Closing the descriptor gives up the flock. An empty keep matches no held folder, so it releases
// whatever is held.
void ReleaseLockUnlessFor(FolderState& st, const std::string& keep) {
  if (st.lockFd < 0 || st.lockedPath == keep) return;
  ::close(st.lockFd);
  st.lockFd = -1;
  st.lockedPath.clear();
}

// The process id the holder wrote into the lock file, as " (process N)", or empty.
std::string HolderText(int fd) {
  // Reads at most 23 bytes, leaving a final zero, and takes leading digits only: "4321\n" yields "
  // (process 4321)".
  char buf[24] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return std::string();
  std::string digits;
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) digits += buf[i];
  return digits.empty() ? std::string() : " (process " + digits + ")";
}

}  // namespace

std::string DataFolder::Path() {
  const FolderState& st = State();
  return st.hasOverride ? st.overridePath : DefaultPath();
}

bool DataFolder::SetOverride(const std::string& dir, std::string* why) {
  FolderState& st = State();
  // Raised on each call, even when the path is the same or the folder turns out unusable.
  ++st.revision;
  if (dir.empty()) {
    // If the default folder was never looked up, no lock can be for it, so any lock held is
    // released without triggering the lookup.
    ReleaseLockUnlessFor(st, st.defaultResolved ? st.defaultPath : std::string());
    st.hasOverride = false;
    st.overridePath.clear();
    return true;
  }
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(dir), ec);
  if (ec) p = fs::path(dir);
  st.hasOverride = true;
  // Locks are matched by comparing path text, so spellings must agree: from /game, both "saves/"
  // and "./saves" become "/game/saves".
  st.overridePath = WithoutTrailingSeparator(p.lexically_normal().string());
  ReleaseLockUnlessFor(st, st.overridePath);
  fs::create_directories(p, ec);
  std::error_code dirEc;
  // Success is judged by whether the folder exists now; the error from creating it only supplies
  // the reason.
  if (!fs::is_directory(p, dirEc)) {
    const std::string reason = ec ? ec.message() : std::string("not a folder");
    if (why) *why = reason;
    else Log::Warning("Cannot use data folder " + st.overridePath + ": " + reason);
    return false;
  }
  return true;
}

std::string DataFolder::File(const std::string& name) {
  const std::string dir = Path();
  // Joining a name to an empty folder would give a path relative to the working directory.
  if (dir.empty()) return std::string();
  return (fs::path(dir) / name).string();
}

uint64_t DataFolder::Revision() { return State().revision; }

DataFolder::LockStatus DataFolder::Lock(std::string& detail) {
  FolderState& st = State();
  const std::string dir = Path();
  if (dir.empty()) {
    detail = "no data folder";
    return LockStatus::Failed;
  }
  // A flock belongs to the opened file, so locking again through a new descriptor would collide
  // with our own lock and report Busy.
  if (st.lockFd >= 0 && st.lockedPath == dir) return LockStatus::Held;
  ReleaseLockUnlessFor(st, std::string());

  // Opened without following a link and without blocking, and checked on the descriptor: a
  // lock file that is a FIFO or a device must not hang or confuse the game.
  const std::string file = (fs::path(dir) / kLockFileName).string();
  // The file is not truncated on opening, because it may carry the id of a running holder that
  // HolderText reads.
  const int fd =
      ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    detail = "cannot open " + file + ": " + std::strerror(errno);
    return LockStatus::Failed;
  }
  struct stat sb {};
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    detail = file + " is not a regular file";
    return LockStatus::Failed;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved at once, because the calls below can overwrite errno.
    const int err = errno;
    if (err == EWOULDBLOCK) {
      detail = HolderText(fd);
    } else {
      detail = "cannot lock " + file + ": " + std::strerror(err);
    }
    ::close(fd);
    return err == EWOULDBLOCK ? LockStatus::Busy : LockStatus::Failed;
  }
  // Our process id in the file lets a second game say who holds the folder.
  const std::string pid = std::to_string(::getpid()) + "\n";
  const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
  (void)noted;  // the lock holds without the note
  // Recorded only once the lock is taken, so the failure paths above leave no lock noted.
  st.lockFd = fd;
  st.lockedPath = dir;
  detail.clear();
  return LockStatus::Held;
}

}  // namespace platform
