#include "files/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <vector>

#include "files/temporary_name.h"

namespace murelka {

namespace {

// The temporary files named since RemoveTemporaryFilesOnSignals, for its
// handler. The list changes only while those signals are held back, so the
// handler never sees it half changed; a name already renamed or removed is
// simply not there any more when the handler removes it.
bool gNoteTemporaries = false;
bool gHandlersInstalled = false;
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

extern "C" void RemoveTemporariesAndEnd(int signal) {
  for (const std::string& temp : gTemporaries) ::unlink(temp.c_str());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The handlers are set when the first temporary file is made (most runs make
// none: a report to standard output), with the signals held back. A signal
// ignored by whoever started the program (nohup, a background job's SIGINT)
// stays ignored.
void InstallHandlersOnce() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  for (int signal : signals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    std::signal(signal, RemoveTemporariesAndEnd);
  }
}

// Gives a name "<path>.XXXXXX" that did not exist to a file by `make`, which
// returns 0 or more, or -1 with errno; the name is made and listed with the
// ending signals held back: no moment when the file is there and the handler
// does not know it.
template <typename Make>
bool MakeNamed(const std::string& path, std::string& temp, Make make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = TemporaryName(path, static_cast<std::uint64_t>(::getpid()));
    EndingSignalsHeld held;
    if (gNoteTemporaries) InstallHandlersOnce();
    const int made = make(temp);
    if (made >= 0 && gNoteTemporaries) gTemporaries.push_back(temp);
    if (made >= 0) return true;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

}  // namespace

void ForgetTemporary(const std::string& temp) {
  if (!gNoteTemporaries || temp.empty()) return;
  EndingSignalsHeld held;
  gTemporaries.erase(std::remove(gTemporaries.begin(), gTemporaries.end(), temp), gTemporaries.end());
}

void ForgetTemporaries() {
  if (!gNoteTemporaries) return;
  EndingSignalsHeld held;
  gTemporaries.clear();
}

int CreateTemporary(const std::string& path, mode_t mode, std::string& temp) {
  int fd = -1;
  MakeNamed(path, temp, [&](const std::string& name) {
    return fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  });
  return fd;
}

bool LinkTemporary(int fd, const std::string& path, std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return MakeNamed(path, temp, [&](const std::string& name) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return -1;
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
  });
}

void RemoveTemporaryFilesOnSignals() { gNoteTemporaries = true; }

}  // namespace murelka
