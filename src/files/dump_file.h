// Reading a dump from disk, or from a pipe or a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace murelka {

// A 20-frame dump is under 4 KB; anything above this is not a dump.
inline constexpr std::size_t kMaxDumpBytes = 1024 * 1024;

struct DumpLoad {
  bool ok = false;
  std::string bytes;          // the file's content when ok
  std::string reason;         // why it could not be read, when not ok
  bool notRegular = false;    // refused by LoadRegularDumpFile: not a regular file
  std::int64_t modified = 0;  // its modification time, seconds since 1970 (UTC)
  // Not ok, and the reason already said on stderr: the exit status to end with
  // (murelka-cli's copy of a recording that gives none).
  int status = 0;
};

// Reads anything that gives bytes: a file, a pipe, a device.
DumpLoad LoadDumpFile(const std::string& path);
// Reads the standard input as LoadDumpFile reads a file.
DumpLoad LoadStandardInputDump();
// Reads a regular file only: anything else is refused (notRegular) before a
// byte is read, and its open does not wait (a pipe with no writer).
DumpLoad LoadRegularDumpFile(const std::string& path);

}  // namespace murelka
