// IsRecordingFile on Windows: the first bytes of a regular file, the standard
// input's read at its offset and put back. A pipe cannot be looked into
// without taking its bytes: what comes through one is read as text.
#include "recording/recording_kind.h"

#include <windows.h>

#include "platform/system.h"

namespace murelka {

bool IsRecordingFile(const std::string& path) {
  if (path != "-") return LooksLikeRecording(platform::HeadOfRegularFile(path, kRecordingSignatureBytes));
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!platform::StatusOf(platform::Stream::Input).regular) return false;
  LARGE_INTEGER zero{}, at{};
  if (!SetFilePointerEx(in, zero, &at, FILE_CURRENT)) return false;
  char buffer[kRecordingSignatureBytes];
  DWORD n = 0;
  const bool read = ReadFile(in, buffer, sizeof buffer, &n, nullptr);
  SetFilePointerEx(in, at, nullptr, FILE_BEGIN);
  return read && LooksLikeRecording(std::string_view(buffer, n));
}

// No named pipes to look into here: an input is what its name holds.
bool IsRecordingInput(const std::string& path) { return IsRecordingFile(path); }

}  // namespace murelka
