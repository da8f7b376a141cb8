// The platform layer on Windows: UTF-16 names, handles, the console.
#include "platform/system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <vector>
#include <windows.h>

#include "platform/wide_text.h"

namespace murelka::platform {

// Both slash kinds count as folder separators. OwnFolder cuts its path at the last of either.
const std::string_view kFolderSeparators = "/\\";
const std::string_view kProgramSuffix = ".exe";

namespace {

// What an open handle stands for. A device (NUL, CON) or a pipe is neither a
// regular file nor a folder, and has no identity.
PathStatus StatusOfHandle(HANDLE handle) {
  PathStatus status;
  // A null or invalid handle, such as a standard stream with nothing attached, gives EBADF with
  // found false.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    status.error = EBADF;
    return status;
  }
  status.found = true;
  if (GetFileType(handle) != FILE_TYPE_DISK) return status;
  BY_HANDLE_FILE_INFORMATION info{};
  // If the information cannot be read, the handle still counts as found, with neither kind set.
  if (!GetFileInformationByHandle(handle, &info)) return status;
  status.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.regular = !status.folder;
  // The volume serial number and the 64-bit file index, joined from its two halves, let two paths
  // to one file compare equal.
  status.identity = {true, info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return status;
}

HANDLE StandardHandle(Stream stream) {
  return GetStdHandle(stream == Stream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
}

// A program's command line as the C runtime splits it back into arguments:
// each in quotes, a quote escaped with a backslash, and the backslashes
// before a quote (or the closing one) doubled.
std::wstring CommandLineOf(char** argv) {
  std::wstring line;
  for (char** arg = argv; *arg != nullptr; ++arg) {
    if (!line.empty()) line += L' ';
    line += L'"';
    std::size_t backslashes = 0;
    // Backslashes are only counted here, because how many to write depends on what follows. For
    // example, a\"b becomes "a\\\"b": the one backslash is doubled, and one more escapes the
    // quote.
    for (wchar_t c : WideOf(*arg)) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
      backslashes = 0;
      line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
  }
  return line;
}

}  // namespace

PathStatus StatusOf(const std::string& path) {
  // Access 0 asks only for attributes. Full sharing lets a file that others hold open still be
  // looked at. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
  const HANDLE handle = CreateFileW(WideOf(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    PathStatus status;
    status.error = ErrnoOf(GetLastError());
    return status;
  }
  const PathStatus status = StatusOfHandle(handle);
  CloseHandle(handle);
  return status;
}

// The standard handle is only looked at, never closed, because the process keeps using it.
PathStatus StatusOf(Stream stream) { return StatusOfHandle(StandardHandle(stream)); }

bool IsTerminal(Stream stream) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so a file or pipe that a stream is
  // redirected to reads as not a terminal.
  return GetConsoleMode(StandardHandle(stream), &mode) != 0;
}

bool StandardInputClosed() {
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

namespace {

bool WriteToConsole(HANDLE console, std::string_view utf8) {
  const std::wstring wide = WideOf(utf8);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    // Each call writes at most 8192 UTF-16 units, and the loop resumes after however many were
    // written. A call that writes none ends with false instead of looping forever.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
    if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

bool WriteToTerminal(std::string_view utf8) {
  // Flushing first makes text still buffered by the C runtime come out before this console text.
  std::fflush(stdout);
  return WriteToConsole(StandardHandle(Stream::Output), utf8);
}

void WriteToStandardError(std::string_view utf8) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // A console gets UTF-16 through the console call. A redirected stderr gets the UTF-8 bytes
  // unchanged.
  if (GetConsoleMode(error, &mode)) {
    std::fflush(stderr);
    WriteToConsole(error, utf8);
  } else {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  }
}

std::string HeadOfRegularFile(const std::string& path, std::size_t count) {
  std::string head;
  const HANDLE handle =
      CreateFileW(WideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return head;
  if (StatusOfHandle(handle).regular) {
    head.resize(count);
    DWORD n = 0;
    // This is one read of up to count bytes. A shorter file leaves fewer, and a failed read leaves
    // none after the resize.
    if (!ReadFile(handle, head.data(), static_cast<DWORD>(count), &n, nullptr)) n = 0;
    head.resize(n);
  }
  CloseHandle(handle);
  return head;
}

bool OwnFolder(std::string& folder, std::string& problem) {
  std::vector<wchar_t> name(32768);
  const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  // 32768 UTF-16 units is the longest extended-length path, and a result that fills the buffer
  // means the path was cut off.
  if (n == 0 || n >= name.size()) {
    problem = "the program's own location is unknown";
    return false;
  }
  const std::string file = Utf8Of(std::wstring_view(name.data(), n));
  // The folder keeps its trailing separator. With no separator, npos + 1 wraps to 0, the folder is
  // empty, and the call returns false.
  folder = file.substr(0, file.find_last_of(kFolderSeparators) + 1);
  return !folder.empty();
}

bool ChangeFolder(const std::string& path) { return SetCurrentDirectoryW(WideOf(path).c_str()) != 0; }

bool IsProgram(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
  // Any existing path that is not a folder counts; the suffix is not checked.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int RunInstead(const std::string& program, char** argv, std::string& reason) {
  std::fflush(stdout);
  std::fflush(stderr);
  // CreateProcessW is given a writable command line, and argv[0] leads it.
  std::wstring line = CommandLineOf(argv);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // Inheritance (TRUE) lets the standard handles set in startup reach the child.
  if (!CreateProcessW(WideOf(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    reason = std::strerror(ErrnoOf(GetLastError()));
    return -1;
  }
  // Only the process handle is kept, to wait on it and read the exit code.
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

bool UtcTime(std::int64_t seconds, std::tm& parts) {
  const __time64_t time = seconds;
  return _gmtime64_s(&parts, &time) == 0;
}

std::int64_t UtcSeconds(std::tm& parts) { return static_cast<std::int64_t>(_mkgmtime64(&parts)); }

void UseBinaryStandardStreams() {
  // Binary mode stops LF from becoming CRLF on output, so LF lines and raw bytes pass through
  // unchanged.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace murelka::platform
