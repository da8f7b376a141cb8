// Reading a dump from disk and writing output files whole or not at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace murelka {

// A 20-frame dump is under 4 KB; anything above this is not a dump.
inline constexpr std::size_t kMaxDumpBytes = 1024 * 1024;

struct DumpLoad {
  bool ok = false;
  std::string bytes;   // the file's content when ok
  std::string reason;  // why it could not be read, when not ok
};

DumpLoad LoadDumpFile(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`:
// an existing file is replaced only by a complete new one. A symbolic link
// stays and its file is replaced; a device or a pipe is written into as it is.
// On failure returns false with the system's reason and leaves `path` as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);

}  // namespace murelka
