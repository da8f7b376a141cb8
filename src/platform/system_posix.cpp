// The platform layer on POSIX systems (Linux).
#include "platform/system.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murelka::platform {

const std::string_view kFolderSeparators = "/";
const std::string_view kProgramSuffix = "";

namespace {

PathStatus StatusOfInfo(int result, const struct stat& info) {
  PathStatus status;
  if (result != 0) {
    status.error = errno;
    return status;
  }
  status.found = true;
  status.regular = S_ISREG(info.st_mode);
  status.folder = S_ISDIR(info.st_mode);
  status.identity = {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return status;
}

int Descriptor(Stream stream) { return stream == Stream::Input ? STDIN_FILENO : STDOUT_FILENO; }

}  // namespace

PathStatus StatusOf(const std::string& path) {
  struct stat info {};
  const int result = ::stat(path.c_str(), &info);
  return StatusOfInfo(result, info);
}

PathStatus StatusOf(Stream stream) {
  struct stat info {};
  const int result = ::fstat(Descriptor(stream), &info);
  return StatusOfInfo(result, info);
}

bool IsTerminal(Stream stream) { return ::isatty(Descriptor(stream)); }

bool StandardInputClosed() { return ::fcntl(STDIN_FILENO, F_GETFD) < 0 && errno == EBADF; }

bool WriteToTerminal(std::string_view utf8) { return std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size(); }

void WriteToStandardError(std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stderr); }

std::string HeadOfRegularFile(const std::string& path, std::size_t count) {
  std::string head;
  // Not even opened unless regular: a reader that comes and goes lets a FIFO's
  // writer in and then leaves it without a reader (SIGPIPE at its next write).
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return head;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return head;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    head.resize(count);
    const ssize_t n = ::read(fd, head.data(), head.size());
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  ::close(fd);
  return head;
}

// The kernel's link /proc/self/exe first; where /proc is not mounted, the
// name the program was started by (AT_EXECFN: a relative name is relative to
// the folder it was started in, which murelka's programs never leave). A
// program started from an open file (fexecve) has no name of its own there:
// its location stays unknown.
bool OwnFolder(std::string& folder, std::string& problem) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string file;
  if (n > 0) {
    file.assign(self, static_cast<std::size_t>(n));
  } else {
    const std::string procReason = std::strerror(errno);
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    char resolved[PATH_MAX];
    if (started == nullptr || realpath(started, resolved) == nullptr) {
      problem = "the program's own location is unknown (/proc/self/exe: " + procReason +
                "; the name it was started by: " + (started ? std::string(started) : "none") + ")";
      return false;
    }
    file = resolved;
  }
  folder = file.substr(0, file.find_last_of('/') + 1);
  return !folder.empty() && folder[0] == '/';
}

bool ChangeFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

bool IsProgram(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

int RunInstead(const std::string& program, char** argv, std::string& reason) {
  ::execv(program.c_str(), argv);
  reason = std::strerror(errno);
  return -1;
}

bool UtcTime(std::int64_t seconds, std::tm& parts) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  return gmtime_r(&time, &parts) != nullptr;
}

std::int64_t UtcSeconds(std::tm& parts) { return static_cast<std::int64_t>(timegm(&parts)); }

void UseBinaryStandardStreams() {}

}  // namespace murelka::platform
