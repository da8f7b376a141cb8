// IsRecordingFile on POSIX systems: the standard input looked at without
// taking its bytes (pread, tee).
#include "recording/recording_kind.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murelka {

namespace {

bool ReadFully(int fd, char* buffer, std::size_t want, std::size_t& got) {
  got = 0;
  while (got < want) {
    const ssize_t n = read(fd, buffer + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The first bytes of a pipe, left in it: tee(2) copies them into a pipe of our
// own, from which they are read. Waits until enough have come or the writer
// has closed its end.
std::string PeekPipe(int fd) {
  int copy[2];
  if (pipe2(copy, O_CLOEXEC) != 0) return {};
  std::string head;
  for (;;) {
    const ssize_t n = tee(fd, copy[1], kRecordingSignatureBytes, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // 0: the writer has gone and the pipe is empty
    char buffer[kRecordingSignatureBytes];
    std::size_t got = 0;
    ReadFully(copy[0], buffer, static_cast<std::size_t>(n), got);
    head.assign(buffer, got);
    if (head.size() >= kRecordingSignatureBytes) break;
    // Fewer bytes than needed so far: wait for more, or for the writer to go.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, -1) < 0 && errno != EINTR) break;
    if (p.revents & (POLLHUP | POLLERR)) {
      // The writer has gone: what is in the pipe is all there is.
      const ssize_t last = tee(fd, copy[1], kRecordingSignatureBytes, 0);
      if (last > static_cast<ssize_t>(head.size()) &&
          ReadFully(copy[0], buffer, static_cast<std::size_t>(last) - head.size(), got))
        head.append(buffer, got);
      break;
    }
    usleep(1000);  // poll says readable while the bytes already seen are there
  }
  close(copy[0]);
  close(copy[1]);
  return head;
}

}  // namespace

bool IsRecordingFile(const std::string& path) {
  char buffer[kRecordingSignatureBytes];
  if (path == "-") {
    struct stat st;
    if (fstat(STDIN_FILENO, &st) != 0) return false;
    if (S_ISREG(st.st_mode)) {
      const ssize_t n = pread(STDIN_FILENO, buffer, sizeof buffer, lseek(STDIN_FILENO, 0, SEEK_CUR));
      return n > 0 && LooksLikeRecording(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return S_ISFIFO(st.st_mode) && LooksLikeRecording(PeekPipe(STDIN_FILENO));
  }
  // Non-blocking: a pipe with no writer must not hold the open up (its reader says what it is).
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  bool recording = false;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::size_t got = 0;
    ReadFully(fd, buffer, sizeof buffer, got);
    recording = LooksLikeRecording(std::string_view(buffer, got));
  }
  close(fd);
  return recording;
}

bool IsRecordingInput(const std::string& path) {
  struct stat named;
  if (path != "-" && stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode)) {
    // Opened as its reader would (waiting for a writer) and looked at with
    // tee(2), its bytes left for that reader. The descriptor is kept open on
    // purpose until the program ends: a writer blocked on a full pipe would
    // otherwise find no reader between this look and the reader's own open,
    // and be ended by SIGPIPE.
    const int pipeFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    return pipeFd >= 0 && LooksLikeRecording(PeekPipe(pipeFd));
  }
  return IsRecordingFile(path);
}

}  // namespace murelka
