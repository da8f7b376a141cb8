/*
 * Runs RunAnalysis over hex dumps built with the test_support helpers and checks the report's
 * shape: one 38-line block per frame, each under a dashed rule and a " データ n" heading. The tests
 * also cover the value columns, how many blocks appear, the LastFrame the TelemetryStore is left
 * with, and the progress calls. ComputeProgressStep's percentages and bar widths are checked on
 * their own. The code page 932 report must equal Utf8ToCp932 of the UTF-8 report for varied status
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Join;
using testing::kSampleLines;
using testing::Lines;
using testing::RepeatedFrames;

// Keeps every FrameReported call in order, so a test can compare the whole sequence of (frame,
// count) pairs at once.
struct RecordingProgress : ProgressSink {
  std::vector<std::pair<int, int>> calls;
  void FrameReported(int f, int count) override { calls.emplace_back(f, count); }
};

TEST(Report, SampleHasTwoBlocksOf38Lines) {
  TelemetryStore store;
  RecordingProgress progress;
  const auto outcome = RunAnalysis(store, Join(kSampleLines), &progress);
  const auto lines = Lines(outcome.report);
  // The sample holds two frames, and each gives a 38-line block: 2 × 38 = 76.
  ASSERT_EQ(lines.size(), 76u);
  for (int block = 0; block < 2; ++block) {
    const int top = block * 38;
    EXPECT_EQ(lines[top], "-----------");
    EXPECT_EQ(lines[top + 1], " データ " + std::to_string(block + 1));
    EXPECT_EQ(lines[top + 2], "-----------");
    EXPECT_EQ(lines[top + 37], "");
  }
  // Values sit right-justified in eight characters before the unit. 25274.0 takes one leading
  // blank, and 19.5 takes four.
  EXPECT_EQ(lines[14], "　スピン周期　　　　　　　　 25274.0 [msec]");
  EXPECT_EQ(lines[15], "　太陽角(サンアングル)　　　    19.5 [deg]");
  EXPECT_EQ(lines[38 + 14], "　スピン周期　　　　　　　　 19078.0 [msec]");
  EXPECT_EQ(lines[38 + 15], "　太陽角(サンアングル)　　　    86.5 [deg]");
  // The report ends with the line break of the last block's blank closing line, so it ends in two
  // CRLFs.
  EXPECT_EQ(outcome.report.substr(outcome.report.size() - 4), "\r\n\r\n");
  // LastFrame is the index of the last frame present: two frames give 1.
  EXPECT_EQ(store.LastFrame, 1);
  // Progress is reported once per frame, with the frame index and the total frame count.
  EXPECT_EQ(progress.calls, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
}

TEST(Report, BlockCountFollowsPresentFrames) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    int blocks;
    int lastFrame;
  } cases[] = {
      {"one frame", RepeatedFrames(1), 1, 0},
      {"twenty frames", RepeatedFrames(20), 20, 19},
      {"sixteen lines, a four-line third frame",
       [] {
         auto l = RepeatedFrames(3);
         l.resize(16);
         return l;
       }(),
       3, 2},
  };
  for (const auto& c : cases) {
    TelemetryStore store;
    // Preset to 9 so each case shows that RunAnalysis sets LastFrame from this dump, even to a
    // smaller value.
    store.LastFrame = 9;
    const auto report = RunAnalysis(store, Join(c.lines)).report;
    int blocks = 0;
    // rfind with position 0 is a starts-with test, so only heading lines are counted.
    for (const auto& line : Lines(report)) blocks += line.rfind(" データ ", 0) == 0;
    EXPECT_EQ(blocks, c.blocks) << c.name;
    EXPECT_EQ(store.LastFrame, c.lastFrame) << c.name;
  }
}

TEST(Report, NoFrameLeavesLastFrameAndShowsNoProgress) {
  TelemetryStore store;
  store.LastFrame = 5;
  RecordingProgress progress;
  // A dump of blank lines is accepted but yields no frame. The report stays empty and LastFrame
  // keeps its old value.
  const auto outcome = RunAnalysis(store, "\r\n\r\n", &progress);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_TRUE(outcome.report.empty());
  EXPECT_EQ(store.LastFrame, 5);
  EXPECT_TRUE(progress.calls.empty());
}

TEST(Report, StaleRowsOfALongerDumpNeverReappear) {
  TelemetryStore store;
  // A five-frame dump is analysed first, so the store holds frames 2 to 4 before the shorter dump
  // replaces it.
  RunAnalysis(store, Join(RepeatedFrames(5)));
  const auto outcome = RunAnalysis(store, Join(RepeatedFrames(2)));
  EXPECT_EQ(store.LastFrame, 1);
  EXPECT_FALSE(store.FramePresent(2));
  EXPECT_EQ(Lines(outcome.report).size(), 76u);
}

// Percent is (f + 1) / count rounded with halves to even. For example, 1/8 = 12.5 gives 12, 3/8 =
// 37.5 gives 38, and 5/8 = 62.5 gives 62.
TEST(Progress, PercentagesAndBarWidths) {
  const struct {
    int frameCount;
    std::vector<int> percents;
  } cases[] = {
      {1, {100}},
      {2, {50, 100}},
      {3, {33, 67, 100}},
      {8, {12, 25, 38, 50, 62, 75, 88, 100}},
      {16, {6, 12, 19, 25, 31, 38, 44, 50, 56, 62, 69, 75, 81, 88, 94, 100}},
  };
  for (const auto& c : cases)
    for (int f = 0; f < c.frameCount; ++f)
      EXPECT_EQ(ComputeProgressStep(f, c.frameCount, 3000).percent, c.percents[f]) << f << "/" << c.frameCount;
  // 20/21 = 95.2% gives 95. The bar is 20/21 of 3000 = 2857.14, cut to 2857.
  EXPECT_EQ(ComputeProgressStep(19, 21, 3000).percent, 95);
  EXPECT_EQ(ComputeProgressStep(19, 21, 3000).barWidth, 2857);
  EXPECT_EQ(ComputeProgressStep(0, 2, 3000).barWidth, 1500);
  EXPECT_EQ(ComputeProgressStep(0, 0, 3000).percent, 100);  // never divides by zero
}

// The command line writes the code page 932 report straight away: it must be
// the UTF-8 report converted, byte for byte, for every status flag combination.
TEST(Report, CodePageReportIsTheConvertedUtf8Report) {
  // Thirteen dumps of kMaxFrames frames each let v step through all 256 byte values across the
  // frames.
  for (int dump = 0; dump < 13; ++dump) {
    std::vector<std::string> lines;
    for (int f = 0; f < kMaxFrames; ++f) {
      const int v = (dump * kMaxFrames + f) % 256;
      char first[64], cw[64];
      // The first line opens with an even byte, and the fourth line opens with D5, as the sample's
      // frames do. Only the status bytes vary.
      std::snprintf(first, sizeof first, "%02X %02X %02X %02X 01 5B 00 01 00 00", v & 0xFE, v, v ^ 0x55, v ^ 0xAA);
      std::snprintf(cw, sizeof cw, "D5 02 %02X 0A 20 00 C8 40 00 00", v);
      lines.push_back(first);
      lines.insert(lines.end(), kSampleLines.begin() + 1, kSampleLines.begin() + 3);
      lines.push_back(cw);
      lines.insert(lines.end(), kSampleLines.begin() + 4, kSampleLines.begin() + 6);
    }
    TelemetryStore store;
    const std::string text = Join(lines);
    const AnalysisOutcome utf8 = RunAnalysis(store, text);
    // The same store is analysed again with only the encoding changed, so both runs see the same
    // frames.
    const AnalysisOutcome cp932 = RunAnalysis(store, text, nullptr, ReportEncoding::Cp932);
    ASSERT_TRUE(utf8.accepted) << dump;
    EXPECT_EQ(store.LastFrame, kMaxFrames - 1);
    EXPECT_EQ(cp932.report, Utf8ToCp932(utf8.report)) << dump;
    // The raw text does not depend on the report encoding.
    EXPECT_EQ(cp932.rawText, utf8.rawText);
  }
}

}  // namespace
}  // namespace murelka
