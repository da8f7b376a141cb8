// The named temporary files of the saves under way, on Windows: Ctrl-C,
// Ctrl-Break and the console's closing (SetConsoleCtrlHandler) remove them
// before the program ends, as the ending signals do on POSIX.
#include "files/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <mutex>
#include <vector>
#include <windows.h>

#include "platform/wide_text.h"

#include "files/temporary_name.h"

namespace murelka {

namespace {

// The list is taken under the lock by the saves and by the handler, which
// runs in a thread of its own.
std::mutex gLock;
bool gNoteTemporaries = false;
std::vector<std::string> gTemporaries;

BOOL WINAPI RemoveTemporariesAndEnd(DWORD) {
  {
    std::lock_guard<std::mutex> lock(gLock);
    // A file still open is removed when its handle closes, at the end.
    for (const std::string& temp : gTemporaries) DeleteFileW(platform::WideOf(temp).c_str());
  }
  return FALSE;  // then the default handler ends the program
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
  {
    std::lock_guard<std::mutex> lock(gLock);
    gNoteTemporaries = true;
  }
  SetConsoleCtrlHandler(RemoveTemporariesAndEnd, TRUE);
}

int CreateTemporary(const std::string& path, mode_t, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = TemporaryName(path, GetCurrentProcessId());
    std::lock_guard<std::mutex> lock(gLock);
    const HANDLE handle =
        CreateFileW(platform::WideOf(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      errno = platform::ErrnoOf(error);
      break;
    }
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      CloseHandle(handle);
      DeleteFileW(platform::WideOf(temp).c_str());
      errno = EMFILE;
      break;
    }
    if (gNoteTemporaries) gTemporaries.push_back(temp);
    return fd;
  }
  temp.clear();
  return -1;
}

bool LinkTemporary(int, const std::string&, std::string& temp) {
  temp.clear();
  errno = ENOSYS;  // no unnamed files on Windows
  return false;
}

void ForgetTemporary(const std::string& temp) {
  std::lock_guard<std::mutex> lock(gLock);
  if (!gNoteTemporaries || temp.empty()) return;
  gTemporaries.erase(std::remove(gTemporaries.begin(), gTemporaries.end(), temp), gTemporaries.end());
}

void ForgetTemporaries() {
  std::lock_guard<std::mutex> lock(gLock);
  gTemporaries.clear();
}

}  // namespace murelka
