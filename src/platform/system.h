// The platform layer: what murelka asks of the operating system beyond the
// C++ library, in one interface with a POSIX side (system_posix.cpp) and a
// Windows side (system_windows.cpp); CMake builds the one of the target
// system. No other file of murelka tells the systems apart (the files module's
// units that write and read whole files have a Windows counterpart each,
// NAME_windows.cpp, chosen the same way).
//
// Names are UTF-8 everywhere in murelka: on Windows they become UTF-16 only
// here, at the system's door, so that a folder separator is never looked for
// inside a character (the second byte of a code page 932 character may be
// 0x5C, the backslash).
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace murelka {

// Which file a name leads to, whatever other name or link leads there too:
// on POSIX its device and inode, on Windows its volume and file ID.
struct FileIdentity {
  bool known = false;  // false: nothing could be looked up under the name
  std::uint64_t device = 0, inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

namespace platform {

// The characters that separate folders in a name: '/' on POSIX; '/' and '\'
// on Windows.
extern const std::string_view kFolderSeparators;
// What a program's file name ends in: "" on POSIX, ".exe" on Windows.
extern const std::string_view kProgramSuffix;

// What a name, or a standard stream, stands for now (links followed).
struct PathStatus {
  bool found = false;  // false: `error` (an errno value) says why
  int error = 0;
  bool regular = false;  // a file on a disk
  bool folder = false;
  FileIdentity identity;  // of a file or folder that was found
};
PathStatus StatusOf(const std::string& path);
enum class Stream { Input, Output };
PathStatus StatusOf(Stream stream);
// A terminal (a console on Windows) is on the stream.
bool IsTerminal(Stream stream);
// The standard input is closed (no file descriptor 0, no input handle).
bool StandardInputClosed();
// Writes UTF-8 text to the terminal on the standard output (on Windows as
// UTF-16 through the console, which shows it whatever its code page).
bool WriteToTerminal(std::string_view utf8);

// Makes `path` the current folder; false when it cannot.
bool ChangeFolder(const std::string& path);

// Writes UTF-8 text to the standard error: its bytes as they are, or on
// Windows to a console as UTF-16 (a console in code page 932 would show
// UTF-8 bytes as other characters).
void WriteToStandardError(std::string_view utf8);

// The first `count` bytes of a regular file (empty for anything else, which
// is never opened in a way that waits: a pipe, a device).
std::string HeadOfRegularFile(const std::string& path, std::size_t count);

// The folder of the running program, ending in a separator; false with the
// reason when it cannot be known.
bool OwnFolder(std::string& folder, std::string& problem);
// `path` names a program that may be started.
bool IsProgram(const std::string& path);
// Runs `program` with `argv` (argv[0] included, null-terminated) in this
// program's stead: on POSIX the process becomes it (returns only on
// failure); on Windows it is started with the same standard streams, waited
// for, and its exit status returned. On failure returns -1 with the reason.
int RunInstead(const std::string& program, char** argv, std::string& reason);

// The calendar date and time of `seconds` since 1970 in UTC; false when the
// system cannot tell it (a year out of its range: Windows stops at 3000).
bool UtcTime(std::int64_t seconds, std::tm& parts);
// The seconds since 1970 of a calendar date and time in UTC (timegm).
std::int64_t UtcSeconds(std::tm& parts);

// The standard streams carry bytes as they are (Windows: no CR LF
// translation). Called by the program's entry before anything is read or written.
void UseBinaryStandardStreams();

}  // namespace platform
}  // namespace murelka
