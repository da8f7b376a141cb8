#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "analysis/csv.h"
#include "analysis/cw.h"
#include "analysis/chart_text.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Lines;

std::string ReadSample(const char* name) {
  std::ifstream in(std::string(MURELKA_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The decoded channels in the report's order with their calibrations, written
// out here from the satellite's calibration: value = byte * scale + offset.
struct Calibration {
  int channel;  // 0 = 1A ... 23 = 6D
  const char* label;
  double scale, offset;
  const char* unit;
};
constexpr Calibration kCalibrations[] = {
    {12, "　太陽電池発生電流　　　　　", 9.804, 0, "mA"},
    {13, "　バッテリ充放電電流　　　　", 19.6, -2000, "mA"},
    {14, "　バッテリ端子電圧　　　　　", 0.10761, 0, "V"},
    {15, "　バッテリ中間端子電圧　　　", 0.04817, 0, "V"},
    {16, "　バス電圧　　　　　　　　　", 0.09804, 0, "V"},
    {17, "　アナログ送信電力　　　　　", 6.4997, -98.0863, "mW"},
    {22, "　バッテリセル温度　　　　　", -0.388375, 81.883, "C"},
    {18, "　構体温度１　　　　　　　　", -0.388375, 81.883, "C"},
    {19, "　構体温度２　　　　　　　　", -0.388375, 81.883, "C"},
    {20, "　構体温度３　　　　　　　　", -0.388375, 81.883, "C"},
    {21, "　構体温度４　　　　　　　　", -0.388375, 81.883, "C"},
    {11, "　地磁気センサーＸ軸　　　　", 490.196, 0, "nT"},
    {10, "　地磁気センサーＺ軸　　　　", 490.196, 0, "nT"},
};

// One decimal, right-justified in 8 characters; an unknown byte (-1) is "--".
std::string Cell(int byte, double scale, double offset) {
  char text[32];
  if (byte < 0) return "      --";
  double value = std::round((byte * scale + offset) * 10) / 10;
  if (value == 0) value = 0;  // no "-0.0"
  std::snprintf(text, sizeof text, "%8.1f", value);
  return text;
}

TEST(CwCopy, SampleReportHoldsTheCalibratedChannels) {
  // The bytes of samples/cw-sample.txt, channel 1A to 6D; -1 where the copy lacks one.
  const int frames[3][24] = {
      {0x8A, 0x03, 0x88, 0xD5, 0x41, 0x7C, 0x20, 0x9E, 0x55, 0x60, 0x63, 0x5B,
       0x2C, 0x7A, 0x8E, 0x80, 0x9A, 0x3A, 0x94, 0x9C, 0xA0, 0x9B, 0xA3, 0x24},
      {0x8B, 0x03, 0x87, 0xD4, 0x42, 0x7B, 0x21, 0x9F, 0x56, 0x61, 0x64, 0x5C,
       0x2B, 0x79, 0x8D, 0x7F, 0x9A, 0x3B, -1,   0x9B, 0x9F, 0x9A, 0xA2, -1},
      {0x8C, 0x03, 0x86, 0xD3, 0x40, 0x7A, 0x22, 0x9D, 0x54, 0x5F, 0x65, 0x5D,
       0x2D, 0x7B, 0x8F, 0x81, 0x9B, 0x39, 0x94, 0x9D, 0xA1, 0x9C, 0xA4, 0x25},
  };
  const char* const names[24] = {"1A", "1B", "1C", "1D", "2A", "2B", "2C", "2D", "3A", "3B", "3C", "3D",
                                 "4A", "4B", "4C", "4D", "5A", "5B", "5C", "5D", "6A", "6B", "6C", "6D"};
  std::vector<std::string> expected;
  for (int f = 0; f < 3; ++f) {
    expected.push_back("-----------");
    expected.push_back(" データ " + std::to_string(f + 1));
    expected.push_back("-----------");
    for (const Calibration& c : kCalibrations)
      expected.push_back(std::string(c.label) + Cell(frames[f][c.channel], c.scale, c.offset) + " [" + c.unit + "]");
    std::string undecoded = "　未換算　　　　　　　　　　";
    for (int channel : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 23}) {
      char value[12] = "--";
      if (frames[f][channel] >= 0) std::snprintf(value, sizeof value, "%02X", frames[f][channel]);
      undecoded += std::string(" ") + names[channel] + ":" + value;
    }
    expected.push_back(undecoded);
    expected.push_back("");
  }
  const std::string bytes = ReadSample("cw-sample.txt");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(IsCwCopy(bytes));
  TelemetryStore store;
  const AnalysisOutcome outcome = RunAnalysis(store, bytes);
  EXPECT_EQ(store.LastFrame, 2);
  const auto lines = Lines(outcome.report);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "report line " << i + 1;
  // The heading line is skipped, frame 2 lacks 6D and its 5C is garbled: each said once.
  std::vector<std::pair<int, int>> places;
  for (const Finding& f : outcome.findings) places.emplace_back(f.line, f.column);
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {3, 61}}));

  // The store holds the copy as it holds a dump: a CSV row per frame with the
  // decoded values in their items' columns, every other cell empty.
  std::vector<std::string> csv = {"frame"};
  for (const ItemInfo& item : kItems) csv[0] += "," + std::string(item.csvName);
  for (int f = 0; f < 3; ++f) {
    std::string row = std::to_string(f + 1);
    for (const ItemInfo& item : kItems) {
      row += ",";
      for (const Calibration& c : kCalibrations)
        if (c.label == item.reportLabel && frames[f][c.channel] >= 0) {
          const std::string cell = Cell(frames[f][c.channel], c.scale, c.offset);
          row += cell.substr(cell.find_first_not_of(' '));
        }
    }
    csv.push_back(row);
  }
  EXPECT_EQ(Lines(BuildCsv(store)), csv);
}

TEST(CwCopy, ChartsShowTheItemsOfTheCopyAndNoMarksForAnUnknownValue) {
  TelemetryStore store;
  // 5C (structure temperature 1) is garbled in frame 2.
  ASSERT_TRUE(RunAnalysis(store,
                          "HI HI 8A 03 88 D5 41 7C 20 9E 55 60 63 5B 2C 7A 8E 80 9A 3A 94 9C A0 9B A3 24\n"
                          "HI HI 8B 03 87 D4 42 7B 21 9F 56 61 63 5B 2C 7A 8E 80 9A 3A 9? 9C A0 9B A3 24\n"
                          "HI HI 8C 03 86 D3 40 7A 22 9D 54 5F 63 5B 2C 7A 8E 80 9A 3A 96 9C A0 9B A3 24\n")
                  .accepted);
  // The all-items chart: the graphable items of the 13 channels, in menu order.
  std::vector<std::string> headings;
  const auto all = Lines(BuildAllItemsChart(store));
  for (std::size_t i = 0; i < all.size(); ++i)
    if (i == 0 || all[i - 1].empty()) headings.push_back(all[i]);
  EXPECT_EQ(headings,
            (std::vector<std::string>{"太陽電池発生電流 (# 50mA)", "バッテリ充放電電流 (# -20mA)",
                                      "バッテリ端子電圧 (# 1V)", "バッテリ中間端子電圧 (# 1V)", "バス電圧 (# 1V)",
                                      "アナログ送信電力 (# 20mW)", "バッテリセル温度 (# 1C)", "構体温度１ (# 1C)",
                                      "構体温度２ (# 1C)", "構体温度３ (# 1C)", "構体温度４ (# 1C)"}));
  EXPECT_NE(std::find(all.begin(), all.end(), " ( Data 2 )      -- [C] : "), all.end());
  // 81.883 - 0x94 * 0.388375 = 24.4 and 81.883 - 0x96 * 0.388375 = 23.6.
  EXPECT_EQ(
      Lines(BuildItemChart(store, kItems[13])),
      (std::vector<std::string>{"構体温度１ (# 1C)", "", " ( Data 1 )    24.4[C] : " + std::string(24, '#'),
                                " ( Data 2 )      --[C] : ", " ( Data 3 )    23.6[C] : " + std::string(24, '#')}));
  // The maximum is the greatest known value; an item the copy lacks has none.
  EXPECT_EQ(store.ItemMax[13], "    24.4");
  EXPECT_EQ(store.ItemMax[7], "");
  // A dump analysed after the copy holds every item again.
  RunAnalysis(store, ReadSample("sample2.txt"));
  EXPECT_EQ(std::count(store.ItemHeld.begin(), store.ItemHeld.end(), true), kItemCount);
}

TEST(CwCopy, IsToldFromADump) {
  const struct {
    const char* text;
    bool cw;
  } cases[] = {
      {"HI HI 8A 03\r\n", true},
      {"hi\n8a 03\n", true},
      {"\xEF\xBB\xBFHi hi 8a\r\n", true},
      {"FO-29 2026/12/13\r\n12:34 UTC\r\n\r\nHI HI 8A\r\n", true},  // headings before the first HI
      {"13 Dec 2026\r\nDE JA1ZZZ\r\nHI HI 8A 03\r\n", true},        // notes that begin like numbers
      {"73 DE JA1ABC\r\nHI HI 8A 03\r\n", true},
      {"HI HI 4? 7? 2?\r\n9C 03 63 08 01 5B 00 01 00 00\r\n", true},              // a garbled first line
      {"Hi all, the dump of today\r\n9C 03 63 08 01 5B 00 01 00 00\r\n", false},  // a greeting, then a dump
      {"9C 03 63 08 01 5B 00 01 00 00\r\nHI HI\r\n", false},                      // a dump line first
      {"HIGH 8A 03\r\n", false},                                                  // a word, not the marker
      {"  HI 8A\r\n", false},                                                     // not at the line's start
      {"# HI HI 00, 1:00, tone 800 Hz\nHI HI 8A\n", true},                     // the decoder's line first
      {"# 9C 03 63 08 01 5B 00 01 00 00\n9C 03 63 08 01 5B 00 01 00 00\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCwCopy(c.text), c.cw) << c.text;
}

TEST(CwCopy, FramesChannelsAndFindings) {
  const std::string full = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17";
  const struct {
    const char* name;
    std::string text;
    std::size_t frames;
    std::vector<int> lastFrame;                 // the first channels of the last frame (-1 unknown)
    std::vector<std::pair<int, int>> findings;  // line, column
  } cases[] = {
      {"one HI, six lines",
       "HI\n00 01 02 03\n04 05 06 07\n08 09 0A 0B\n0C 0D 0E 0F\n10 11 12 13\n14 15 16 17\n",
       1,
       {0, 1, 2},
       {}},
      {"two frames on a line each", "HI HI " + full + " HI\nhi hi " + full + "\n", 2, {0, 1}, {}},
      {"a token that is no byte",
       "HI HI 0G 01 A 0ff " + full.substr(12) + "\n",
       1,
       {-1, 1, -1, -1, 4},
       {{1, 7}, {1, 13}, {1, 15}}},
      {"short frame", "HI HI 00 01\nHI HI " + full + "\n", 2, {0, 1}, {{1, 0}}},
      {"past the 24th", "HI " + full + " 18 19\n", 1, {0}, {{1, 76}}},
      {"no channel", "HI HI\nHI\n", 0, {}, {{2, 0}}},
      {"lines before the HI", "pass 3\n\nHI " + full + "\n", 1, {0}, {{1, 0}}},
      {"garbled numbers in a line of the six",
       "HI\n00 01 02 03\n0? 0? 06 07\n08 09 0A 0B\n0C 0D 0E 0F\n10 11 12 13\n14 15 16 17\n",
       1,
       {0, 1, 2, 3, -1, -1, 6, 7, 8},
       {{3, 1}, {3, 4}}},
      {"a sign-off and a call sign",
       "73 DE JA1ABC\nHI HI " + full + " HI\n73 DE JA1ABC\n",
       1,
       {0, 1},
       {{1, 0}, {3, 0}}},
      {"notes around the frames",
       "13 Dec 2026 07:12 UTC\nDE JA1ZZZ\nHI HI " + full + " HI\nLOS 07:25, tnx\n",
       1,
       {0, 1},
       {{1, 0}, {4, 0}}},
      {"the decoder's comment lines, before and among the frames",
       "# pass.wav, 10:00, tone 812 Hz (drift 790-830 Hz), 20 wpm, SNR 3 dB in 2,500 Hz\nHI HI " + full +
           "\n# a comment\n#\nHI HI " + full + "\n",
       2,
       {0, 1},
       {}},
  };
  for (const auto& c : cases) {
    const CwCopy copy = ReadCwCopy(c.text);
    ASSERT_EQ(copy.frames.size(), c.frames) << c.name;
    for (std::size_t i = 0; i < c.lastFrame.size(); ++i)
      EXPECT_EQ(copy.frames.back().bytes[i], c.lastFrame[i]) << c.name << ", channel " << i;
    std::vector<std::pair<int, int>> places;
    for (const Finding& f : copy.findings) {
      places.emplace_back(f.line, f.column);
      EXPECT_EQ(f.severity, Severity::Warning) << c.name;
    }
    EXPECT_EQ(places, c.findings) << c.name;
  }
  // At most 20 frames; the 21st is named, by its column when frames share its line.
  std::string many, oneLine;
  for (int f = 0; f < 22; ++f) many += "HI HI " + full + "\n", oneLine += "HI HI " + full + " ";
  for (const auto& [text, line, column] : {std::tuple{many, 21, 0}, std::tuple{oneLine, 1, 20 * 78 + 1}}) {
    const CwCopy copy = ReadCwCopy(text);
    EXPECT_EQ(copy.frames.size(), 20U);
    ASSERT_EQ(copy.findings.size(), 1U);
    EXPECT_EQ(copy.findings[0].line, line);
    EXPECT_EQ(copy.findings[0].column, column);
  }
}

}  // namespace
}  // namespace murelka
