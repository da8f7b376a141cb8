#include "files/dump_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "files/system_reason.h"

namespace murelka {

namespace {

DumpLoad LoadDump(const std::string& path, bool regularOnly) {
  DumpLoad load;
  // Non-blocking, an open of a pipe with no writer returns at once (a regular
  // file reads the same either way). A FIFO named to murelka-cli was opened
  // before, to be told by its first bytes, and is held open since (see
  // recording_kind.h): its writer may have written all and gone by now, and a
  // blocking open would wait for another; it is then read blocking.
  struct stat named {};
  const bool fifo = !regularOnly && ::stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly || fifo ? O_NONBLOCK : 0));
  if (fd < 0) {
    load.reason = SystemReason(errno);
    return load;
  }
  if (fifo) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    load.reason = SystemReason(errno);
    ::close(fd);
    return load;
  }
  load.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  if (regularOnly && !S_ISREG(info.st_mode)) {
    load.notRegular = true;
    load.reason = "not a regular file";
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
  const bool sized =
      S_ISREG(info.st_mode) && info.st_size > 0 && static_cast<std::size_t>(info.st_size) <= kMaxDumpBytes;
  std::string bytes;
  bytes.resize(sized ? static_cast<std::size_t>(info.st_size) + 1 : 64 * 1024);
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
    // A regular file that gave the size it has, and less than was asked: its end.
    if (sized && used == static_cast<std::size_t>(info.st_size) && used < bytes.size()) break;
  }
  ::close(fd);
  bytes.resize(used);
  load.ok = true;
  load.bytes = std::move(bytes);
  return load;
}

}  // namespace

DumpLoad LoadDumpFile(const std::string& path) { return LoadDump(path, false); }
DumpLoad LoadRegularDumpFile(const std::string& path) { return LoadDump(path, true); }
DumpLoad LoadStandardInputDump() { return LoadDump("/dev/stdin", false); }

}  // namespace murelka
