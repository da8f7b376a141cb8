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

std::string TemporaryName(const std::string& path) {
  static std::atomic<std::uint64_t> state{static_cast<std::uint64_t>(GetCurrentProcessId()) * 0x9E3779B97F4A7C15ULL ^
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
    temp = TemporaryName(path);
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
