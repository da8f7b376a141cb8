// Writing output files whole or not at all: one at a time, or many as a batch
// with one flush to the disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace murelka {

// The reason a save under a folder's name (".", "..", "sub/") fails.
inline constexpr const char* kFolderReason = "is a folder: give a file name";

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
// Where the file system allows it (Linux O_TMPFILE) a temporary file has no
// name until it is committed: each stays open until then, and a batch that
// holds half the open files it may commits the files so far before the next
// (one more flush). Elsewhere temporary files are named "<name>.XXXXXX".
// (RemoveTemporaryFilesOnSignals, temporary_files.h, removes the named
// temporary files of an interrupted save or batch.)

class AtomicFileBatch {
 public:
  AtomicFileBatch() = default;
  AtomicFileBatch(const AtomicFileBatch&) = delete;
  AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;
  ~AtomicFileBatch();

  // False with the system's reason when the file could not be written.
  bool Write(const std::string& path, std::string_view bytes, std::string& reason);
  // Files written and not yet committed.
  std::size_t Waiting() const { return waiting_.size(); }

  struct Failure {
    std::string path;    // as given to Write
    std::string reason;  // the system's reason
  };
  std::vector<Failure> Commit();

 private:
  std::vector<Failure> CommitWaiting();
  struct WaitingFile {
    int fd = -1;       // open for an unnamed file and the first of its folder; -1 for the others
    std::string temp;  // empty for an unnamed file
    std::string path, requested;
    std::string folder;  // of the temporary file: one flush covers a folder's files
  };
  std::vector<WaitingFile> waiting_;
  std::size_t open_ = 0;                  // files of waiting_ held open
  std::vector<Failure> earlierFailures_;  // of commits made to free open files
};

}  // namespace murelka
