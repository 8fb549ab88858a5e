/*
 * Reads whole regular files up to a size limit, writes or appends bytes, and tests beforehand
 * whether an output path looks usable. Failures are reported through the return value, with a
 * readable reason in `error`. Reading accepts regular files only, while writing also works on
 * pipes and devices; both writers share one routine and differ in a single open flag.
 */
#include "platform/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

bool Fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

bool FailErrno(std::string& error, int err) { return Fail(error, std::strerror(err)); }

// Closes the descriptor on every path out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Gives up ownership, so the destructor does not close the descriptor a second time.
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

std::string KindText(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

// Opened without blocking, so a FIFO with no reader fails at once (ENXIO), then written
// blocking so a slow reader (a pipe to another program) gets every byte.
bool WriteFile(const std::string& path, std::string_view bytes, int mode, std::string& error) {
  // `mode` is an extra open flag, O_TRUNC or O_APPEND, not a permission; the permissions are 0666,
  // reduced by the process's umask.
  if (path.empty()) return Fail(error, "no file name");
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | mode, 0666)};
  if (f.fd < 0 && errno == ENXIO) return Fail(error, "is a FIFO that no program reads");
  if (f.fd < 0) return FailErrno(error, errno);
  const int flags = ::fcntl(f.fd, F_GETFL);
  if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return FailErrno(error, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the data: if 4096 of 10000 bytes go out, the next round offers
    // the remaining 5904.
    const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno(error, errno);
    done += static_cast<size_t>(n);
  }
  // Closed by hand because close can report a write error that the destructor would ignore.
  if (::close(f.Release()) != 0) return FailErrno(error, errno);
  return true;
}

}  // namespace

ReadStatus ReadFileStatus(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  out.clear();
  if (path.empty()) {
    Fail(error, "no file name");
    return ReadStatus::Failed;
  }
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here before its kind could be
  // checked.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0) {
    // Saved at once, since building the message may change errno and the value is needed again for
    // the status.
    const int err = errno;
    FailErrno(error, err);
    return err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  }
  struct stat st {};
  // Asks the open descriptor rather than the path, so the kind and size belong to the file that is
  // read even if the path is replaced meanwhile.
  if (::fstat(f.fd, &st) != 0) {
    FailErrno(error, errno);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    Fail(error, S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is " + KindText(st.st_mode) + ", not a regular file");
    return ReadStatus::NotRegular;
  }
  // The limit is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is
  // refused with `out` left empty.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    Fail(error, "is larger than " + std::to_string(maxBytes) + " bytes");
    return ReadStatus::TooLarge;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      FailErrno(error, errno);
      out.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;  // shrank while we read
    got += static_cast<size_t>(n);
  }
  // Cuts off the unread tail: if 500 bytes were expected and 320 arrived, `out` ends with 320.
  // Bytes added after the size was taken are not read.
  out.resize(got);
  return ReadStatus::Ok;
}

// Existing content is gone once the open succeeds, even if a later write fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFile(path, bytes, O_TRUNC, error);
}

bool AppendToFile(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFile(path, bytes, O_APPEND, error);
}

// Only inspects the path and creates nothing, so the later write can still fail.
bool CheckOutputPath(const std::string& path, std::string& error) {
  if (path.empty()) return Fail(error, "no file name");
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) return Fail(error, "is a folder, not a file");
  // Catches a path such as "out/" whose folder does not exist, which the test above does not see
  // as a folder.
  if (!p.has_filename()) return Fail(error, "names a folder, not a file");
  // A bare name such as "log.txt" has no parent part, so the current folder is checked.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    return Fail(error, "folder \"" + folder.string() + "\": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return Fail(error, "\"" + folder.string() + "\" is not a folder");
  // An existing file must be writable itself; a new one needs a writable folder.
  if (::access(path.c_str(), F_OK) == 0) {
    if (::access(path.c_str(), W_OK) != 0) return FailErrno(error, errno);
  } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Fail(error, "folder \"" + folder.string() + "\": " + std::strerror(errno));
  }
  return true;
}

}  // namespace platform
