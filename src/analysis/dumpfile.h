// Reading a dump from disk and writing output files whole or not at all.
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
// Reads a regular file only: anything else is refused (notRegular) before a
// byte is read, and its open does not wait (a pipe with no writer).
DumpLoad LoadRegularDumpFile(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`:
// an existing file is replaced only by a complete new one. A symbolic link
// stays and its file is replaced; a device or a pipe is written into as it is.
// On failure returns false with the system's reason and leaves `path` as it was.
// One exception: when the folder does not let the user create the temporary
// file, an existing file the user may write is written in place (emptied,
// written, flushed), and a failure part way leaves it cut short.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);
// A text saved as the program saves it (SavedText: code page 932), written so.
bool SaveText(const std::string& path, std::string_view utf8, std::string& reason);

// Many files written as WriteFileAtomically writes one, with one flush to the
// disk for all of them: Write puts each file's bytes into its temporary file
// (a device or a pipe is written into at once); Commit flushes the file
// systems of the temporary files once per folder and only then renames each
// over its name. A file whose flush fails is not renamed: every existing file
// is replaced only by a complete new one. Temporary files not committed are
// removed when the batch ends.
// From the call on, SIGINT, SIGTERM and SIGHUP first remove the temporary
// files of the saves under way (a batch's included), then end the program as
// the signal would have: an interrupted save leaves the old file and nothing
// beside it. For the command-line programs.
void RemoveTemporaryFilesOnSignals();

class AtomicFileBatch {
 public:
  AtomicFileBatch() = default;
  AtomicFileBatch(const AtomicFileBatch&) = delete;
  AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;
  ~AtomicFileBatch();

  // False with the system's reason when the file could not be written.
  bool Write(const std::string& path, std::string_view bytes, std::string& reason);
  // Files written and not yet committed (the first of each folder holds an open file).
  std::size_t Waiting() const { return waiting_.size(); }

  struct Failure {
    std::string path;    // as given to Write
    std::string reason;  // the system's reason
  };
  std::vector<Failure> Commit();

 private:
  struct WaitingFile {
    int fd = -1;  // open for the first file of its folder, -1 for the others
    std::string temp, path, requested;
    std::string folder;  // of the temporary file: one flush covers a folder's files
  };
  std::vector<WaitingFile> waiting_;
};

}  // namespace murelka
