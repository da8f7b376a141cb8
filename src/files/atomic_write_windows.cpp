// Writing files whole on Windows: the bytes go into "<name>.XXXXXX" beside
// the name, flushed to the disk (FlushFileBuffers), which then replaces the
// file (ReplaceFileW keeps the replaced file's attributes and security, as
// the POSIX side keeps its permissions; MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH where it cannot, and for
// a new name). The C library's rename() would refuse to replace a file.
// A read-only file is replaced and stays read-only, as a file without write
// permission in a writable folder is on POSIX.
#include "files/atomic_write.h"

#include <cerrno>
#include <io.h>
#include <utility>
#include <windows.h>

#include "analysis/codepage.h"
#include "files/system_reason.h"
#include "files/temporary_files.h"
#include "platform/system.h"
#include "platform/wide_text.h"

namespace murelka {

namespace {

bool WriteAll(HANDLE handle, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(handle, bytes.data() + done, chunk, &n, nullptr)) return false;
    done += n;
  }
  return true;
}

enum class TargetKind { File, Folder, Device };

// What the name stands for: a folder, a device or a pipe (NUL, CON, written
// into as it is), or a file to replace or make. 0, or the errno that forbids
// writing under the name.
int Resolve(const std::string& path, TargetKind& kind) {
  const platform::PathStatus status = platform::StatusOf(path);
  kind = TargetKind::File;
  if (!status.found) return status.error == ENOENT ? 0 : status.error;
  if (status.folder)
    kind = TargetKind::Folder;
  else if (!status.regular)
    kind = TargetKind::Device;
  return 0;
}

bool WriteInto(const std::string& path, std::string_view bytes, std::string& reason) {
  const HANDLE handle = CreateFileW(platform::WideOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    reason = SystemReason(platform::ErrnoOf(GetLastError()));
    return false;
  }
  const bool ok = WriteAll(handle, bytes);
  if (!ok) reason = SystemReason(platform::ErrnoOf(GetLastError()));
  CloseHandle(handle);
  return ok;
}

// The bytes in a new temporary file beside `path`, flushed to the disk and
// closed. False with the reason, and no temporary file left.
bool WriteTemporary(const std::string& path, std::string_view bytes, std::string& temp, std::string& reason) {
  const int fd = CreateTemporary(path, 0666, temp);
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  const bool ok = WriteAll(handle, bytes) && FlushFileBuffers(handle);
  const DWORD error = ok ? 0 : GetLastError();
  _close(fd);
  if (!ok) {
    DeleteFileW(platform::WideOf(temp).c_str());
    ForgetTemporary(temp);
    reason = SystemReason(platform::ErrnoOf(error));
    return false;
  }
  return true;
}

// The complete temporary file takes the place of `path`.
bool Replace(std::string& temp, const std::string& path, std::string& reason) {
  const std::wstring from = platform::WideOf(temp), to = platform::WideOf(path);
  const DWORD attributes = GetFileAttributesW(to.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  const bool readOnly = exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly) SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  bool ok =
      exists && ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  if (!ok) ok = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  const DWORD error = ok ? 0 : GetLastError();
  if (readOnly) SetFileAttributesW(to.c_str(), attributes);
  if (!ok) {
    DeleteFileW(from.c_str());
    reason = SystemReason(platform::ErrnoOf(error));
  }
  ForgetTemporary(temp);
  return ok;
}

}  // namespace

bool SaveText(const std::string& path, std::string_view utf8, std::string& reason) {
  return WriteFileAtomically(path, SavedText(std::string(utf8)), reason);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason) {
  TargetKind kind;
  if (const int error = Resolve(path, kind); error != 0) {
    reason = SystemReason(error);
    return false;
  }
  if (kind == TargetKind::Folder) {
    reason = kFolderReason;
    return false;
  }
  if (kind == TargetKind::Device) return WriteInto(path, bytes, reason);
  std::string temp;
  return WriteTemporary(path, bytes, temp, reason) && Replace(temp, path, reason);
}

AtomicFileBatch::~AtomicFileBatch() {
  for (const WaitingFile& file : waiting_) {
    DeleteFileW(platform::WideOf(file.temp).c_str());
    ForgetTemporary(file.temp);
  }
}

// Each file is flushed as it is written; the commit only renames.
bool AtomicFileBatch::Write(const std::string& path, std::string_view bytes, std::string& reason) {
  TargetKind kind;
  if (const int error = Resolve(path, kind); error != 0) {
    reason = SystemReason(error);
    return false;
  }
  if (kind == TargetKind::Folder) {
    reason = SystemReason(EISDIR);
    return false;
  }
  if (kind == TargetKind::Device) return WriteInto(path, bytes, reason);
  WaitingFile file;
  if (!WriteTemporary(path, bytes, file.temp, reason)) return false;
  file.requested = file.path = path;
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
  for (WaitingFile& file : waiting_) {
    std::string reason;
    if (!Replace(file.temp, file.path, reason)) failures.push_back({file.requested, reason});
  }
  waiting_.clear();
  return failures;
}

}  // namespace murelka
