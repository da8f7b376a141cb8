#include "files/atomic_write.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iterator>
#include <utility>
#include <vector>

#include "analysis/codepage.h"
#include "files/system_reason.h"
#include "files/temporary_files.h"

namespace murelka {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes into what the name stands for, as it is: no temporary file, no
// rename. A regular file is emptied first and flushed to the disk after.
bool WriteInPlace(const std::string& path, std::string_view bytes, bool regular, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (regular ? O_TRUNC : 0));
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  if (!WriteAll(fd, bytes)) {
    const int error = errno;
    ::close(fd);
    reason = SystemReason(error);
    return false;
  }
  if ((regular && ::fsync(fd) != 0) || ::close(fd) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  return true;
}

// What a name stands for when a file is written under it, as looked up now.
struct WriteTarget {
  int error = 0;           // not 0: nothing can be written under the name (errno)
  bool folder = false;     // the name is a folder's (".", "..", "sub/", a link to one)
  bool writeInto = false;  // a device or a pipe: written into as it is
  std::string path;        // the file to replace (a link's file for a link)
  bool exists = false;     // path names a file now; then its mode:
  unsigned mode = 0;
};

WriteTarget ResolveWriteTarget(const std::string& requested) {
  WriteTarget target;
  target.path = requested;
  struct stat info {};
  if (::lstat(requested.c_str(), &info) != 0) return target;  // a new file (creating it tells what is wrong)
  if (S_ISLNK(info.st_mode)) {
    // A symbolic link stays a link: the file it leads to is replaced, or
    // made when it leads to a name that is not there yet.
    if (::stat(requested.c_str(), &info) != 0) {
      std::string to(static_cast<std::size_t>(PATH_MAX), '\0');
      if (errno != ENOENT) {
        target.error = errno;  // a loop of links, for one
        return target;
      }
      const ssize_t n = ::readlink(requested.c_str(), to.data(), to.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= to.size()) {
        target.error = n < 0 ? errno : ENAMETOOLONG;
        return target;
      }
      to.resize(static_cast<std::size_t>(n));
      const std::size_t slash = requested.find_last_of('/');
      target.path = to[0] == '/' || slash == std::string::npos ? to : requested.substr(0, slash + 1) + to;
      return ResolveWriteTarget(target.path);
    }
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
      target.writeInto = true;
      return target;
    }
    if (char* resolved = ::realpath(requested.c_str(), nullptr)) {
      target.path = resolved;
      std::free(resolved);
    }
    if (S_ISDIR(info.st_mode)) {
      target.folder = true;
      return target;
    }
  } else if (S_ISDIR(info.st_mode)) {
    target.folder = true;
    return target;
  } else if (!S_ISREG(info.st_mode)) {
    // A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written into: a
    // regular file renamed over it would take its place for good.
    target.writeInto = true;
    return target;
  }
  target.exists = true;
  target.mode = info.st_mode & 07777;
  return target;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A file without a name in the folder of `path` (O_TMPFILE): a save cut short
// by anything, SIGKILL or a power cut included, leaves nothing behind. -1 with
// errno; errno EOPNOTSUPP when the file system (or the kernel) cannot.
int CreateUnnamed(const std::string& path, mode_t mode) {
  const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd < 0 && (errno == EISDIR || errno == EINVAL || errno == ENOTSUP)) errno = EOPNOTSUPP;
  return fd;
}

// Gives the complete unnamed file `fd` a temporary name beside `path`, to be
// renamed over it: linked through /proc/self/fd, or else by AT_EMPTY_PATH;
// where neither may be used, its bytes are copied into a named temporary file
// (flushed to the disk). False with errno.
bool NameUnnamed(int fd, const std::string& path, std::string& temp) {
  if (LinkTemporary(fd, path, temp)) return true;
  const int copy = CreateTemporary(path, 0600, temp);
  if (copy < 0) return false;
  struct stat info {};
  std::string bytes;
  bool ok = ::fstat(fd, &info) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    ok = ::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  }
  ok = ok && WriteAll(copy, bytes) && ::fchmod(copy, info.st_mode & 07777) == 0 && ::fsync(copy) == 0;
  const int error = errno;
  if (::close(copy) != 0 && ok) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    ForgetTemporary(temp);
    temp.clear();
    errno = error;
  }
  return ok;
}

// Writes the bytes into a new temporary file beside the target (without a
// name where the file system allows it: `temp` is then empty), with the
// target's permissions (a new target: those a new file gets), flushed to the
// disk when `flush`. Returns the open file, or -1 with the reason (and no
// temporary file left).
int WriteTemporary(const WriteTarget& target, std::string_view bytes, bool flush, std::string& temp,
                   std::string& reason) {
  const mode_t mode = target.exists ? (target.mode & 0777) : 0666;
  temp.clear();
  int fd = CreateUnnamed(target.path, mode);
  if (fd < 0 && errno == EOPNOTSUPP) fd = CreateTemporary(target.path, mode, temp);
  if (fd < 0) {
    const int error = errno;
    reason = SystemReason(error);
    errno = error;
    return -1;
  }
  auto fail = [&](int error) {
    ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
    reason = SystemReason(error);
    return -1;
  };
  if (!WriteAll(fd, bytes)) return fail(errno);
  // A replaced file's permissions stay; a new one has those a new file gets
  // (the creation mask, or the folder's default permissions, applied by the system).
  if (target.exists) ::fchmod(fd, target.mode);
  if (flush && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  return fd;
}

// A save whose temporary file cannot be made because the folder does not let
// the user create files, of a file that is there: the file itself is written
// in place, if the user may write it (as QSaveFile's direct-write fallback
// does). A failure part way then leaves it cut short; there is no other way.
bool InPlaceInstead(const WriteTarget& target, int error) { return error == EACCES && target.exists; }

// `fd` -1: the temporary file is closed already. An unnamed file (`temp`
// empty) is given its temporary name first: only from here to the rename
// does a name stand beside the file.
bool CloseAndRename(int fd, std::string& temp, const std::string& path, std::string& reason) {
  const bool named = !temp.empty() || NameUnnamed(fd, path, temp);
  if (!named || (fd >= 0 && ::close(fd) != 0) || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    if (!named && fd >= 0) ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
    reason = SystemReason(error);
    ForgetTemporary(temp);
    return false;
  }
  ForgetTemporary(temp);
  return true;
}

}  // namespace

bool SaveText(const std::string& path, std::string_view utf8, std::string& reason) {
  return WriteFileAtomically(path, SavedText(std::string(utf8)), reason);
}

bool WriteFileAtomically(const std::string& requested, std::string_view bytes, std::string& reason) {
  const WriteTarget target = ResolveWriteTarget(requested);
  if (target.error != 0) {
    reason = SystemReason(target.error);
    return false;
  }
  if (target.folder) {
    reason = kFolderReason;
    return false;
  }
  if (target.writeInto) return WriteInPlace(target.path, bytes, false, reason);
  // The temporary file stands in the same folder, so that the rename cannot
  // cross file systems.
  std::string temp;
  const int fd = WriteTemporary(target, bytes, true, temp, reason);
  if (fd < 0 && InPlaceInstead(target, errno)) return WriteInPlace(target.path, bytes, true, reason);
  return fd >= 0 && CloseAndRename(fd, temp, target.path, reason);
}

AtomicFileBatch::~AtomicFileBatch() {
  for (const WaitingFile& file : waiting_) {
    if (file.fd >= 0) ::close(file.fd);
    if (!file.temp.empty()) ::unlink(file.temp.c_str());
    ForgetTemporary(file.temp);
  }
}

namespace {

// How many files a batch keeps open: half the limit on open files, the other
// half left to the program.
std::size_t OpenFilesAllowed() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 512;
  return std::max<std::size_t>(4, static_cast<std::size_t>(limit.rlim_cur) / 2);
}

}  // namespace

bool AtomicFileBatch::Write(const std::string& path, std::string_view bytes, std::string& reason) {
  const WriteTarget target = ResolveWriteTarget(path);
  if (target.error != 0) {
    reason = SystemReason(target.error);
    return false;
  }
  if (target.folder) {  // a folder in the way of a file of the batch
    reason = SystemReason(EISDIR);
    return false;
  }
  if (target.writeInto) return WriteInPlace(target.path, bytes, false, reason);
  // An unnamed file lives only while it is open: when the batch holds as many
  // open files as it may, the files so far are committed first.
  if (open_ >= OpenFilesAllowed()) {
    std::vector<Failure> failures = CommitWaiting();
    earlierFailures_.insert(earlierFailures_.end(), failures.begin(), failures.end());
  }
  WaitingFile file;
  file.fd = WriteTemporary(target, bytes, false, file.temp, reason);
  if (file.fd < 0 && InPlaceInstead(target, errno)) return WriteInPlace(target.path, bytes, true, reason);
  if (file.fd < 0) return false;
  // A named temporary file need not stay open: the first file waiting in a
  // folder stays open until the commit, when its file system is flushed
  // through it (see Commit); the later named files of the folder are closed
  // at once.
  file.folder = FolderOf(target.path);
  for (const WaitingFile& waiting : waiting_) {
    if (waiting.fd >= 0 && waiting.folder == file.folder && !file.temp.empty()) {
      const int fd = std::exchange(file.fd, -1);
      if (::close(fd) != 0) {
        reason = SystemReason(errno);
        ::unlink(file.temp.c_str());
        ForgetTemporary(file.temp);
        return false;
      }
      break;
    }
  }
  open_ += file.fd >= 0;
  file.requested = path;
  file.path = target.path;
  waiting_.push_back(std::move(file));
  return true;
}

std::vector<AtomicFileBatch::Failure> AtomicFileBatch::Commit() {
  std::vector<Failure> failures = std::move(earlierFailures_);
  earlierFailures_.clear();
  std::vector<Failure> now = CommitWaiting();
  failures.insert(failures.end(), now.begin(), now.end());
  return failures;
}

std::vector<AtomicFileBatch::Failure> AtomicFileBatch::CommitWaiting() {
  std::vector<Failure> failures;
  // One flush per folder (a folder lies on one file system) covers every
  // temporary file in it; only then does any of them replace its file.
  std::vector<std::pair<std::string, int>> flushed;  // folder, 0 or the error
  for (WaitingFile& file : waiting_) {
    int error = -1;
    for (const auto& [done, result] : flushed)
      if (done == file.folder) error = result;
    if (error < 0) {  // the folder's first file, which is open
      // From Linux 5.8 on, syncfs reports the write-back errors of the whole
      // file system since the file it is given was opened: the flush through
      // the first file covers every later file of the folder.
      error = ::syncfs(file.fd) == 0 ? 0 : errno;
      flushed.emplace_back(file.folder, error);
    }
    std::string reason;
    if (error != 0) {
      if (file.fd >= 0) ::close(file.fd);
      if (!file.temp.empty()) ::unlink(file.temp.c_str());
      ForgetTemporary(file.temp);
      failures.push_back({file.requested, SystemReason(error)});
    } else if (!CloseAndRename(file.fd, file.temp, file.path, reason)) {
      failures.push_back({file.requested, reason});
    }
  }
  waiting_.clear();
  open_ = 0;
  return failures;
}

}  // namespace murelka
