#include "analysis/dumpfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iterator>
#include <utility>
#include <vector>

#include "analysis/codepage.h"

namespace murelka {

namespace {
std::string SystemReason(int error) { return std::strerror(error); }
}  // namespace

namespace {

DumpLoad LoadDump(const std::string& path, bool regularOnly) {
  DumpLoad load;
  // Non-blocking, an open of a pipe with no writer returns at once (a regular
  // file reads the same either way).
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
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

// The temporary files named since RemoveTemporaryFilesOnSignals, for its
// handler. The list changes only while those signals are held back, so the
// handler never sees it half changed; a name already renamed or removed is
// simply not there any more when the handler removes it.
bool gNoteTemporaries = false;
std::vector<std::string> gTemporaries;
// Every signal whose default action ends the program, but those of the
// program's own faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP,
// SIGSYS), which are left to the system and the sanitizers.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM,   SIGUSR1, SIGUSR2,
                                  SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR};

// Holds those signals (and the real-time ones) back for its lifetime, once the
// list is kept.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() : held_(gNoteTemporaries) {
    if (!held_) return;
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~EndingSignalsHeld() {
    if (held_) pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  bool held_;
  sigset_t old_;
};

void ForgetTemporary(const std::string& temp) {
  if (!gNoteTemporaries || temp.empty()) return;
  EndingSignalsHeld held;
  gTemporaries.erase(std::remove(gTemporaries.begin(), gTemporaries.end(), temp), gTemporaries.end());
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
  for (const std::string& temp : gTemporaries) ::unlink(temp.c_str());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// "<path>.XXXXXX" with six random letters and digits, new at each call.
std::string TemporaryName(const std::string& path) {
  static std::atomic<std::uint64_t> state{static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
                                          static_cast<std::uint64_t>(std::time(nullptr)) ^
                                          reinterpret_cast<std::uintptr_t>(&path)};
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string temp = path + ".XXXXXX";
  std::uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ULL) + 0x9E3779B97F4A7C15ULL;  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  for (std::size_t i = temp.size() - 6; i < temp.size(); ++i, z /= 62) temp[i] = kLetters[z % 62];
  return temp;
}

// Gives a name "<path>.XXXXXX" that did not exist to a file by `make`, which
// returns 0 or -1 with errno; the name is made and listed with the ending
// signals held back: no moment when the file is there and the handler does
// not know it.
template <typename Make>
bool MakeNamed(const std::string& path, std::string& temp, Make make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = TemporaryName(path);
    EndingSignalsHeld held;
    const int made = make(temp);
    if (made >= 0 && gNoteTemporaries) gTemporaries.push_back(temp);
    if (made >= 0) return true;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

// Creates a named temporary file "<path>.XXXXXX" for writing, with `mode`
// less the creation mask.
int CreateTemporary(const std::string& path, mode_t mode, std::string& temp) {
  int fd = -1;
  MakeNamed(path, temp, [&](const std::string& name) {
    return fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  });
  return fd;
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
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (MakeNamed(path, temp, [&](const std::string& name) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno == EEXIST) return -1;
        return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
      }))
    return true;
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

void RemoveTemporaryFilesOnSignals() {
  gNoteTemporaries = true;
  // A signal ignored by whoever started the program (nohup, a background
  // job's SIGINT) stays ignored.
  std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  for (int signal : signals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    std::signal(signal, RemoveTemporariesAndEnd);
  }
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
