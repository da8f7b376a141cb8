/*
 * Each test gets a fresh folder under /tmp, made in SetUp and deleted with everything in it in
 * TearDown. Put writes a named file there and returns its path, and Slurp reads a file back byte
 * for byte. LoadDumpFile is checked on a good file, a missing one, a folder and the size limit.
 * WriteFileAtomically must fail with a reason and leave the old file as it was, and the code page
 * conversion must round-trip the report's characters.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/codepage.h"
#include "analysis/dumpfile.h"

namespace murelka {
namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/murelka-files-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  // The single quotes keep a folder name that holds spaces in one piece for the shell.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // Binary mode keeps "\r\n" as two bytes, so the loader and writer see exactly the bytes given.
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

  // A file of exactly kMaxDumpBytes loads and one of kMaxDumpBytes + 1 does not, which pins the
  // limit as inclusive.
  EXPECT_TRUE(LoadDumpFile(Put("limit.txt", std::string(kMaxDumpBytes, 'A'))).ok);
  const auto large = LoadDumpFile(Put("large.txt", std::string(kMaxDumpBytes + 1, 'A')));
  EXPECT_FALSE(large.ok);
  EXPECT_NE(large.reason.find("too large"), std::string::npos);
}

TEST_F(Files, FailedWritesLeaveTheOldFileAlone) {
  const std::string existing = Put("report.txt", "old contents\r\n");
  Put("plainfile", "x");
  // In the first target the parent folder does not exist; in the second the parent is a regular
  // file. Both must fail with a non-empty reason.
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
  EXPECT_FALSE(WriteFileAtomically(folder, "new", reason));
  EXPECT_EQ(Slurp(existing), "old contents\r\n");

  EXPECT_TRUE(WriteFileAtomically(existing, "new contents", reason)) << reason;
  EXPECT_EQ(Slurp(existing), "new contents");
  // Three entries are expected: report.txt, plainfile and folder. A fourth entry would be a
  // temporary file left by one of the writes.
  EXPECT_EQ(std::system(("test $(ls '" + dir_ + "' | wc -l) -eq 3").c_str()), 0) << "temporary file left";
}

TEST(CodePage, RoundTripsTheReportsCharacters) {
  const std::string text = "　－５Ｖ安定化電圧　 データ ｱ ＰＣＵレベル\r\n";
  const std::string bytes = Utf8ToCp932(text);
  EXPECT_EQ(bytes.substr(0, 4), "\x81\x40\x81\x7C");  // ideographic space, full-width minus
  EXPECT_EQ(Cp932ToUtf8(bytes), text);
  // The four-byte UTF-8 character has no counterpart in the code page, so it becomes '?' and the
  // '!' after it survives.
  EXPECT_EQ(Utf8ToCp932("\xF0\x9F\x9B\xB0!"), "?!");  // no such character in the code page
  // A lead byte with no trail byte after it decodes to U+FFFD, which is the three bytes EF BF BD
  // in UTF-8.
  EXPECT_EQ(Cp932ToUtf8("A\x82"), "A\xEF\xBF\xBD");   // a lead byte cut off at the end
}

}  // namespace
}  // namespace murelka
