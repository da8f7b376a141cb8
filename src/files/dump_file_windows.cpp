// Reading a dump on Windows: the file opened by its UTF-16 name; a device
// (NUL, CON) or a pipe told by GetFileType and read to its end.
#include "files/dump_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <windows.h>

#include "files/system_reason.h"
#include "platform/wide_text.h"

namespace murelka {

namespace {

// 100-nanosecond steps from 1601 to 1970.
constexpr std::uint64_t kFileTimeOf1970 = 116444736000000000ULL;

// Reads everything from an open handle, for both a named file and the standard input. Only a disk
// handle is asked for its attributes, so a pipe or a console has no time, no size and no folder
// flag.
DumpLoad LoadFromHandle(HANDLE handle, bool regularOnly) {
  DumpLoad load;
  const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = disk && GetFileInformationByHandle(handle, &info);
  if (known) {
    const std::uint64_t written =
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    // Ticks of 100 ns since 1601, less the 1970 offset, then divided by ten million: a write time
    // of kFileTimeOf1970 + 30000000 gives 3 seconds.
    load.modified = static_cast<std::int64_t>((written - kFileTimeOf1970) / 10000000ULL);
  }
  const bool folder = known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A pipe, a console or a folder is refused here, before any byte is read.
  if (regularOnly && (!disk || folder)) {
    load.notRegular = true;
    load.reason = "not a regular file";
    return load;
  }
  if (folder) {
    load.reason = SystemReason(EISDIR);
    return load;
  }
  const std::uint64_t size = known ? (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow : 0;
  // A disk file that reports more than the limit fails at once. Pipes and devices give a size of 0
  // and are judged by the read loop.
  if (size > kMaxDumpBytes) {
    load.reason = "the file is larger than 1 MiB, too large to be a dump";
    return load;
  }
  // Read at most one byte past the limit: devices and pipes tell no size.
  std::string bytes(64 * 1024, '\0');
  std::size_t used = 0;
  for (;;) {
    // The buffer grows from 64 KiB by doubling up to the 1 MiB cap plus one byte, so a read can
    // pass the limit by a single byte.
    if (used == bytes.size()) bytes.resize(std::min(bytes.size() * 2, kMaxDumpBytes + 1));
    DWORD n = 0;
    if (!ReadFile(handle, bytes.data() + used, static_cast<DWORD>(bytes.size() - used), &n, nullptr)) {
      const DWORD error = GetLastError();
      // A closed pipe or the end of the handle counts as the end of a complete read.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;  // the writer has gone: the end
      load.reason = SystemReason(platform::ErrnoOf(error));
      return load;
    }
    if (n == 0) break;
    used += n;
    if (used > kMaxDumpBytes) {
      load.reason = "the file is larger than 1 MiB, too large to be a dump";
      return load;
    }
  }
  bytes.resize(used);
  load.ok = true;
  load.bytes = std::move(bytes);
  return load;
}

// FILE_FLAG_BACKUP_SEMANTICS lets a folder open, so it can be reported as a folder rather than as
// a failed open. The sharing flags let others keep writing, reading or deleting it.
DumpLoad LoadDump(const std::string& path, bool regularOnly) {
  const HANDLE handle =
      CreateFileW(platform::WideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DumpLoad load;
    load.reason = SystemReason(platform::ErrnoOf(GetLastError()));
    return load;
  }
  DumpLoad load = LoadFromHandle(handle, regularOnly);
  CloseHandle(handle);
  return load;
}

}  // namespace

DumpLoad LoadDumpFile(const std::string& path) { return LoadDump(path, false); }
DumpLoad LoadRegularDumpFile(const std::string& path) { return LoadDump(path, true); }
// The process's standard-input handle is read but not closed here.
DumpLoad LoadStandardInputDump() { return LoadFromHandle(GetStdHandle(STD_INPUT_HANDLE), false); }

}  // namespace murelka
