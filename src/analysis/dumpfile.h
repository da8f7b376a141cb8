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
  std::string bytes;   // the file's content when ok
  std::string reason;  // why it could not be read, when not ok
  std::uint64_t device = 0, inode = 0;  // which file it was, once opened
};

DumpLoad LoadDumpFile(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`:
// an existing file is replaced only by a complete new one. A symbolic link
// stays and its file is replaced; a device or a pipe is written into as it is.
// On failure returns false with the system's reason and leaves `path` as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);
// A text saved as the program saves it (SavedText: code page 932), written so.
bool SaveText(const std::string& path, std::string_view utf8, std::string& reason);

// What a name stands for when a file is written under it, as looked up now.
struct WriteTarget {
  std::string requested;   // the name as given
  bool link = false;       // a symbolic link
  bool writeInto = false;  // a device or a pipe: written into as it is
  std::string path;        // the file to replace (a link's file for a link)
  bool exists = false;     // path names a file now; then its mode and identity:
  unsigned mode = 0;
  std::uint64_t device = 0, inode = 0;
};
WriteTarget ResolveWriteTarget(const std::string& path);

// Many files written as WriteFileAtomically writes one, with one flush to the
// disk for all of them: Write puts each file's bytes into its temporary file
// (a device or a pipe is written into at once); Commit flushes the file
// systems of the temporary files once per folder and only then renames each
// over its name. A file whose flush fails is not renamed: every existing file
// is replaced only by a complete new one. Temporary files not committed are
// removed when the batch ends.
class AtomicFileBatch {
 public:
  AtomicFileBatch() = default;
  AtomicFileBatch(const AtomicFileBatch&) = delete;
  AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;
  ~AtomicFileBatch();

  // False with the system's reason when the file could not be written.
  bool Write(const std::string& path, std::string_view bytes, std::string& reason);
  // The same for a name looked up beforehand.
  bool Write(const WriteTarget& target, std::string_view bytes, std::string& reason);
  // Files written and not yet committed (the first of each folder holds an open file).
  std::size_t Waiting() const { return waiting_.size(); }
  // True when a file waiting to be committed will replace the file `device`, `inode`.
  bool Replaces(std::uint64_t device, std::uint64_t inode) const;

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
    bool replaces = false;
    std::uint64_t device = 0, inode = 0;
  };
  std::vector<WaitingFile> waiting_;
};

}  // namespace murelka
