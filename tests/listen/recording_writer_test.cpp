// The kept recording: its name by the start time, a suffix instead of
// replacing anything, and a file that still opens after the writer is killed.
#include "listen/recording_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "recording/recording_reader.h"

namespace murelka {
namespace {

constexpr std::time_t kStart = 1797146723;  // 2026-12-13 07:25:23 UTC

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/recording-writer-XXXXXX";
    path = mkdtemp(name);
  }
  ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

std::int64_t SamplesIn(const std::string& path, double& rateHz) {
  RecordingReader reader;
  std::string problem;
  if (!reader.Open(path, 0, problem)) return -1;
  rateHz = reader.Format().sampleRateHz;
  while (!reader.NextBlock().empty()) {
  }
  return reader.Problem().empty() ? reader.SamplesRead() : -1;
}

TEST(RecordingWriter, NamedByTheStartInUtcAndNeverReplacesAFile) {
  EXPECT_EQ(RecordingWriter::Stem(kStart), "FO-29_2026-12-13T07-25-23Z");
  Folder folder;
  const std::string stem = folder.path + "/FO-29_2026-12-13T07-25-23Z";
  std::ofstream(stem + ".flac") << "an older recording";
  std::ofstream(stem + "-2.txt") << "an older copy";
  RecordingWriter writer;
  std::string problem;
  ASSERT_TRUE(writer.Create(folder.path, kStart, false, 8000, problem)) << problem;
  EXPECT_EQ(writer.Path(), stem + "-3.flac");  // -2 is taken by a copy
  EXPECT_EQ(writer.CopyPath(), stem + "-3.txt");
  RecordingWriter wav;
  ASSERT_TRUE(wav.Create(folder.path, kStart, true, 8000, problem)) << problem;
  EXPECT_EQ(wav.Path(), stem + ".wav");
  std::ifstream older(stem + ".flac");
  std::string text;
  std::getline(older, text);
  EXPECT_EQ(text, "an older recording");
  RecordingWriter nowhere;
  EXPECT_FALSE(nowhere.Create(folder.path + "/missing", kStart, false, 8000, problem));
  EXPECT_EQ(problem, "No such file or directory");
}

// A writer killed (SIGKILL) after three seconds of audio leaves a FLAC or WAV
// file that opens and holds at least the seconds before its last one.
TEST(RecordingWriter, AKilledWriterLeavesARecordingThatOpens) {
  for (const bool wav : {false, true}) {
    SCOPED_TRACE(wav ? "WAV" : "FLAC");
    Folder folder;
    const pid_t child = fork();
    if (child == 0) {
      RecordingWriter writer;
      std::string problem;
      if (!writer.Create(folder.path, kStart, wav, 8000, problem)) _exit(1);
      std::vector<float> block(800);
      for (int b = 0; b < 30; ++b) {  // 3 s in blocks of 0.1 s, as a sound card gives them
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = 0.5f * std::sin(0.5f * (b * 800 + i));
        if (!writer.Write(block.data(), block.size(), problem)) _exit(1);
      }
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::string path = folder.path + "/FO-29_2026-12-13T07-25-23Z" + (wav ? ".wav" : ".flac");
    double rateHz = 0;
    const std::int64_t samples = SamplesIn(path, rateHz);
    EXPECT_EQ(rateHz, 8000);
    EXPECT_GE(samples, 2 * 8000) << "at most the last second may be missing";
    EXPECT_LE(samples, 3 * 8000);
  }
}

}  // namespace
}  // namespace murelka
