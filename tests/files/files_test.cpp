#include <algorithm>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <fstream>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "files/atomic_write.h"
#include "files/dump_file.h"
#include "full_disk.h"

namespace murelka {
namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/murelka-files-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

TEST_F(Files, LoadsADumpOrSaysWhyNot) {
  const auto ok = LoadDumpFile(Put("dump.txt", "9C 03\r\n"));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.bytes, "9C 03\r\n");

  const auto missing = LoadDumpFile(dir_ + "/nothing.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.reason, "No such file or directory");

  const auto folder = LoadDumpFile(dir_);
  EXPECT_FALSE(folder.ok);
  EXPECT_EQ(folder.reason, "Is a directory");

  EXPECT_TRUE(LoadDumpFile(Put("limit.txt", std::string(kMaxDumpBytes, 'A'))).ok);
  const auto large = LoadDumpFile(Put("large.txt", std::string(kMaxDumpBytes + 1, 'A')));
  EXPECT_FALSE(large.ok);
  EXPECT_NE(large.reason.find("too large"), std::string::npos);
}

TEST_F(Files, FailedWritesLeaveTheOldFileAlone) {
  const std::string existing = Put("report.txt", "old contents\r\n");
  Put("plainfile", "x");
  const std::string targets[] = {dir_ + "/missing/report.txt", dir_ + "/plainfile/report.txt"};
  for (const auto& target : targets) {
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(target, "new", reason)) << target;
    EXPECT_FALSE(reason.empty()) << target;
  }
  // A rename that cannot happen (the name is a folder) keeps the folder and leaves no temporary file.
  const std::string folder = dir_ + "/folder";
  mkdir(folder.c_str(), 0755);
  std::string reason;
  for (const std::string& name : {folder, folder + "/", folder + "/.", folder + "/.."}) {
    EXPECT_FALSE(WriteFileAtomically(name, "new", reason)) << name;
    EXPECT_EQ(reason, "is a folder: give a file name") << name;
  }
  EXPECT_EQ(Slurp(existing), "old contents\r\n");

  EXPECT_TRUE(WriteFileAtomically(existing, "new contents", reason)) << reason;
  EXPECT_EQ(Slurp(existing), "new contents");
  EXPECT_EQ(std::system(("test $(ls '" + dir_ + "' | wc -l) -eq 3").c_str()), 0) << "temporary file left";
}

// A disk that is full: the write fails with the system's reason, the file of
// that name keeps every byte, and no temporary file is left behind.
TEST(FullDisk, FailedWriteKeepsTheOldFileByteForByte) {
  const std::string old = "old report\r\n\x83\x66\x81\x5B\x83\x5E\r\n";
  testing::FullFolder full("report.txt", old);
  if (!full.available()) GTEST_SKIP() << full.why();
  const std::string bigger(20000, 'n');
  for (const std::string name : {"report.txt", "new.txt"}) {
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(full.PathOf(name), bigger, reason)) << name;
    EXPECT_EQ(reason, "No space left on device") << name;
  }
  EXPECT_EQ(full.Read("report.txt"), old);
  EXPECT_EQ(full.Names(), std::vector<std::string>{"report.txt"});
}

// A batch leaves every file as it was until it is committed; then each has its
// new bytes and keeps its permissions, and a new file gets those a new file
// gets. Files written and never committed leave nothing behind.
TEST_F(Files, ABatchReplacesFilesWhenCommitted) {
  namespace fs = std::filesystem;
  const std::string a = Put("a.txt", "old a"), b = dir_ + "/b.txt";
  ASSERT_EQ(chmod(a.c_str(), 0640), 0);
  const mode_t mask = umask(0);
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(a.c_str(), &info), 0);
  {
    AtomicFileBatch batch;
    std::string reason;
    ASSERT_TRUE(batch.Write(a, "new a", reason)) << reason;
    ASSERT_TRUE(batch.Write(b, "new b", reason)) << reason;
    EXPECT_EQ(Slurp(a), "old a");
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(batch.Waiting(), 0u);
    EXPECT_EQ(Slurp(a), "new a");
    EXPECT_EQ(Slurp(b), "new b");
    ASSERT_EQ(stat(a.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(b.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
    ASSERT_TRUE(batch.Write(a, "newer a", reason)) << reason;
  }
  EXPECT_EQ(Slurp(a), "new a");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "temporary file left";
}

// A batch's files have no name until the commit (O_TMPFILE): nothing but the
// files committed stands in the folders while it runs. Each waits open, at most
// half the open files the process may have: a batch beyond that commits the
// files so far first. The files are all in place after the commit, and nothing
// is left open. A batch that ends without a commit leaves nothing, open or not.
TEST_F(Files, ABatchWritesUnnamedFilesWithinTheLimitOnOpenFiles) {
  namespace fs = std::filesystem;
  auto openFiles = [] {  // what the process has open, the listing's own descriptor included
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  auto names = [](const std::string& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      found.push_back(entry.path().filename().string());
    return found;
  };
  const std::string other = dir_ + "/other";
  ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
  const auto before = openFiles();
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  struct rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(before + 40);  // a batch may hold half of it
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  {
    AtomicFileBatch batch;
    std::string reason;
    for (int i = 0; i < 100; ++i) {
      const std::string& folder = i % 2 == 0 ? dir_ : other;
      ASSERT_TRUE(batch.Write(folder + "/f" + std::to_string(i), "file " + std::to_string(i), reason)) << reason;
      ASSERT_LE(openFiles(), before + static_cast<long>(low.rlim_cur / 2)) << "after file " << i;
      for (const std::string& folderName : {dir_, other})
        for (const std::string& name : names(folderName))
          ASSERT_TRUE(name == "other" || name.find('.') == std::string::npos) << name << " stands in the folder";
    }
    EXPECT_GT(openFiles(), before) << "the waiting files are open";
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(openFiles(), before);
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  for (int i = 0; i < 100; ++i) {
    const std::string& folder = i % 2 == 0 ? dir_ : other;
    EXPECT_EQ(Slurp(folder + "/f" + std::to_string(i)), "file " + std::to_string(i)) << i;
  }
  EXPECT_EQ(names(other).size(), 50u) << "temporary file left";
  EXPECT_EQ(names(dir_).size(), 51u) << "temporary file left";

  const std::string dropped = dir_ + "/dropped";
  ASSERT_EQ(mkdir(dropped.c_str(), 0755), 0);
  {
    AtomicFileBatch batch;
    std::string reason;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(batch.Write(dropped + "/f" + std::to_string(i), "x", reason)) << reason;
    EXPECT_TRUE(fs::is_empty(dropped)) << "a waiting file has a name";
  }
  EXPECT_TRUE(fs::is_empty(dropped)) << "temporary file left by a batch that ended without a commit";
  EXPECT_EQ(openFiles(), before);
}

// A replaced file keeps its permissions whatever the creation mask takes away
// from a new file, alone or in a batch.
TEST_F(Files, AReplacedFileKeepsItsPermissions) {
  struct Case {
    mode_t mode, mask;
  };
  const Case cases[] = {{0640, 022}, {0664, 022}, {0644, 077}, {0755, 027}, {0600, 0}};
  const mode_t saved = umask(0);
  for (const Case& c : cases) {
    umask(c.mask);
    for (const bool batched : {false, true}) {
      const std::string path = Put("kept.txt", "old");
      ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
      std::string reason;
      if (batched) {
        AtomicFileBatch batch;
        ASSERT_TRUE(batch.Write(path, "new", reason)) << reason;
        EXPECT_TRUE(batch.Commit().empty());
      } else {
        ASSERT_TRUE(WriteFileAtomically(path, "new", reason)) << reason;
      }
      struct stat info {};
      ASSERT_EQ(stat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.mode)
          << std::oct << "mode " << c.mode << " mask " << c.mask << (batched ? " batch" : " alone");
    }
  }
  umask(saved);
}

TEST(FullDisk, AFailedBatchWriteKeepsTheOldFile) {
  testing::FullFolder full("report.txt", "old report\r\n");
  if (!full.available()) GTEST_SKIP() << full.why();
  AtomicFileBatch batch;
  std::string reason;
  EXPECT_FALSE(batch.Write(full.PathOf("report.txt"), std::string(20000, 'n'), reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_TRUE(batch.Commit().empty());
  EXPECT_EQ(full.Read("report.txt"), "old report\r\n");
  EXPECT_EQ(full.Names(), std::vector<std::string>{"report.txt"});
}

// Runs `save` in a child process as the unprivileged user nobody; returns
// what the save said ("ok", or the reason it failed), or why it could not run.
std::string SaveAsNobody(const std::function<bool(std::string&)>& save) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string said = "cannot become nobody";
    if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0) {
      std::string reason;
      said = save(reason) ? "ok" : reason;
    }
    [[maybe_unused]] const ssize_t n = write(channel[1], said.data(), said.size());
    _exit(0);
  }
  close(channel[1]);
  std::string said;
  char buffer[256];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return said;
}

// A file the user may write in a folder where the user may not create files
// (no temporary file can stand beside it) is written in place, alone or in a
// batch; a failure there is reported as for any save, and a file the user may
// not write is left alone with the system's reason.
TEST(FullDisk, AWritableFileInALockedFolderIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
  testing::FullFolder full("report.txt", "old\r\n");
  if (!full.available()) GTEST_SKIP() << full.why();
  const std::string report = full.PathOf("report.txt");
  ASSERT_EQ(chown(report.c_str(), 65534, 65534), 0);
  struct Case {
    const char* what;
    std::size_t size;  // bytes written; the folder has room for a few hundred
    bool batched;
    const char* said;
    bool cutShort;  // the file holds the first part of the bytes only (the price of writing in place)
  };
  const Case cases[] = {
      {"alone", 200, false, "ok", false},
      {"in a batch", 150, true, "ok", false},
      {"more than the disk holds", 20000, false, "No space left on device", true},
  };
  for (const Case& c : cases) {
    struct stat before {};
    ASSERT_EQ(stat(report.c_str(), &before), 0);
    const std::string bytes(c.size, 'n');
    const std::string said = SaveAsNobody([&](std::string& reason) {
      if (!c.batched) return WriteFileAtomically(report, bytes, reason);
      AtomicFileBatch batch;
      return batch.Write(report, bytes, reason) && batch.Commit().empty();
    });
    EXPECT_EQ(said, c.said) << c.what;
    const std::string held = full.Read("report.txt");
    if (c.cutShort) {
      EXPECT_LT(held.size(), bytes.size()) << c.what;
      EXPECT_EQ(held, bytes.substr(0, held.size())) << c.what;
    } else {
      EXPECT_EQ(held, bytes) << c.what;
    }
    struct stat after {};
    ASSERT_EQ(stat(report.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": written in place";
    EXPECT_EQ(full.Names(), std::vector<std::string>{"report.txt"}) << c.what;
  }
  ASSERT_EQ(chown(report.c_str(), 0, 0), 0);
  ASSERT_EQ(chmod(report.c_str(), 0644), 0);
  const std::string kept = full.Read("report.txt");
  EXPECT_EQ(SaveAsNobody([&](std::string& reason) { return WriteFileAtomically(report, "new", reason); }),
            "Permission denied");
  EXPECT_EQ(full.Read("report.txt"), kept) << "a file the user may not write is left alone";
}

// A name that stands for a device is written into, never replaced by a file: as
// root, a rename over /dev/null would put a regular file in its place. A link
// stays a link, and the file it leads to gets the new bytes.
TEST_F(Files, DevicesAreWrittenIntoAndLinksStayLinks) {
  namespace fs = std::filesystem;
  const std::string null = dir_ + "/null", full = dir_ + "/full";
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make device nodes here";
  std::string reason;
  EXPECT_TRUE(WriteFileAtomically(null, "report\r\n", reason)) << reason;
  EXPECT_FALSE(WriteFileAtomically(full, "report\r\n", reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_TRUE(fs::is_character_file(full));

  const std::string real = Put("real.txt", "old");
  fs::create_symlink(real, dir_ + "/link.txt");
  EXPECT_TRUE(WriteFileAtomically(dir_ + "/link.txt", "new", reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(dir_ + "/link.txt"));
  EXPECT_EQ(Slurp(real), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4) << "temporary file left";
}

TEST_F(Files, APipeIsWrittenIntoAndStaysAPipe) {
  namespace fs = std::filesystem;
  const std::string pipe = dir_ + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Our end of the pipe, open for reading and writing so that nothing blocks:
  // the report must arrive here, whatever happens to the name.
  const int end = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(end, 0);
  std::string reason;
  EXPECT_TRUE(WriteFileAtomically(pipe, "report\r\n", reason)) << reason;
  char received[32] = {};
  const ssize_t n = read(end, received, sizeof received);
  close(end);
  EXPECT_EQ(std::string(received, n > 0 ? static_cast<std::size_t>(n) : 0), "report\r\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "temporary file left";
}

}  // namespace
}  // namespace murelka
