#include "cli/helper_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/auxv.h>
#include <unistd.h>

#ifndef MURELKA_HELPER_DIR
#define MURELKA_HELPER_DIR "../libexec/murelka"
#endif

namespace murelka {

namespace {

// The folder of the running program, ending in '/'. The kernel's link
// /proc/self/exe first; where /proc is not mounted, the name the program was
// started by (AT_EXECFN: a relative name is relative to the folder it was
// started in, which this program never leaves). A program started from an open
// file (fexecve) has no name of its own there: its location stays unknown.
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

}  // namespace

bool FindHelper(const std::string& name, std::string& path, std::string& problem) {
  std::string folder;
  if (!OwnFolder(folder, problem)) {
    if (problem.empty()) problem = "the program's own location is unknown";
    return false;
  }
  const std::string installed = folder + MURELKA_HELPER_DIR "/" + name;
  const std::string beside = folder + name;
  for (const std::string& candidate : {installed, beside}) {
    if (access(candidate.c_str(), X_OK) == 0) {
      path = candidate;
      return true;
    }
  }
  problem = "no " + name + " in " + installed + " or " + beside;
  return false;
}

}  // namespace murelka
