#include "analysis/dumpfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murelka {

namespace {
std::string SystemReason(int error) { return std::strerror(error); }
}  // namespace

DumpLoad LoadDumpFile(const std::string& path) {
  DumpLoad load;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    load.reason = SystemReason(errno);
    return load;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    load.reason = SystemReason(errno);
    ::close(fd);
    return load;
  }
  if (S_ISDIR(info.st_mode)) {
    load.reason = SystemReason(EISDIR);
    ::close(fd);
    return load;
  }
  // Read at most one byte past the limit: enough to know the file is too large,
  // also for files whose size the system does not report (pipes, devices).
  std::string bytes;
  bytes.resize(S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= kMaxDumpBytes
                   ? static_cast<std::size_t>(info.st_size) + 1
                   : 64 * 1024);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(std::min(bytes.size() * 2, kMaxDumpBytes + 1));
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      load.reason = SystemReason(errno);
      ::close(fd);
      return load;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used > kMaxDumpBytes) {
      ::close(fd);
      load.reason = "the file is larger than 1 MiB, too large to be a dump";
      return load;
    }
  }
  ::close(fd);
  bytes.resize(used);
  load.ok = true;
  load.bytes = std::move(bytes);
  return load;
}

namespace {

// Writes into what the name stands for, as it is: no temporary file, no rename.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      reason = SystemReason(error);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& requested, std::string_view bytes, std::string& reason) {
  // A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written into: a
  // regular file renamed over it would take its place for good.
  struct stat target {};
  if (::stat(requested.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
    return WriteInPlace(requested, bytes, reason);
  // A symbolic link stays a link: the file it leads to is replaced.
  std::string path = requested;
  if (char* resolved = ::realpath(requested.c_str(), nullptr)) {
    path = resolved;
    std::free(resolved);
  }
  // The temporary file stands in the same folder, so that the rename cannot
  // cross file systems.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    reason = SystemReason(error);
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  // mkstemp makes the file private; give it the permissions a new file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  ::fchmod(fd, mode);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    reason = SystemReason(error);
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    reason = SystemReason(error);
    return false;
  }
  return true;
}

}  // namespace murelka
