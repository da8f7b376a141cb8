#include "files/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <vector>

namespace murelka {

namespace {

// The temporary files made since RemoveTemporaryFilesOnSignals, for its
// handler. The list changes only while those signals are held back, so the
// handler never sees it half changed; a name already renamed or removed is
// simply not there any more when the handler removes it.
bool gNoteTemporaries = false;
std::vector<std::string> gTemporaries;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Holds those signals back for its lifetime, once the list is kept.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() : held_(gNoteTemporaries) {
    if (!held_) return;
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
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

}  // namespace

void ForgetTemporary(const std::string& temp) {
  if (!gNoteTemporaries) return;
  EndingSignalsHeld held;
  gTemporaries.erase(std::remove(gTemporaries.begin(), gTemporaries.end(), temp), gTemporaries.end());
}

void ForgetTemporaries() {
  if (!gNoteTemporaries) return;
  EndingSignalsHeld held;
  gTemporaries.clear();
}

int CreateTemporary(const std::string& path, mode_t mode, std::string& temp) {
  static std::atomic<std::uint64_t> state{static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
                                          static_cast<std::uint64_t>(std::time(nullptr)) ^
                                          reinterpret_cast<std::uintptr_t>(&temp)};
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  temp = path + ".XXXXXX";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ULL) + 0x9E3779B97F4A7C15ULL;  // splitmix64
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    for (std::size_t i = temp.size() - 6; i < temp.size(); ++i, z /= 62) temp[i] = kLetters[z % 62];
    // Made and listed with the ending signals held back: no moment when the
    // file is there and the handler does not know it.
    EndingSignalsHeld held;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 && gNoteTemporaries) gTemporaries.push_back(temp);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void RemoveTemporaryFilesOnSignals() {
  gNoteTemporaries = true;
  // A signal ignored by whoever started the program (nohup, a background
  // job's SIGINT) stays ignored.
  for (int signal : kEndingSignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    std::signal(signal, RemoveTemporariesAndEnd);
  }
}

}  // namespace murelka
