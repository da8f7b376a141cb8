// Preloaded into murelka-cli by cli_test.sh: every flush of a file system
// fails as on a disk that cannot write its pages back.
#include <cerrno>

extern "C" int syncfs(int) {
  errno = EIO;
  return -1;
}
