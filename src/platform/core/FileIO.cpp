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
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

}  // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  out.clear();
  if (path.empty()) return Fail(error, "no file name");
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) return FailErrno(error, errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return FailErrno(error, errno);
  if (S_ISDIR(st.st_mode)) return Fail(error, "is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return Fail(error, "is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return Fail(error, "is larger than " + std::to_string(maxBytes) + " bytes");
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno(error, errno);
    if (n == 0) break;  // shrank while we read
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  // A file that grew while we read is cut at the size it had when opened.
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  if (path.empty()) return Fail(error, "no file name");
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
  if (f.fd < 0) return FailErrno(error, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno(error, errno);
    done += static_cast<size_t>(n);
  }
  if (::close(f.Release()) != 0) return FailErrno(error, errno);
  return true;
}

bool CheckOutputPath(const std::string& path, std::string& error) {
  if (path.empty()) return Fail(error, "no file name");
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) return Fail(error, "is a folder, not a file");
  if (!p.has_filename()) return Fail(error, "names a folder, not a file");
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
