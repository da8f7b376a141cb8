/*
 * Tests how the analysis turns a frame's bytes into its report block and its stored cells: status
 * words, spin period, sun angle, analogue channels, item maxima and ClearGrids. FrameBuilder
 * writes decimal byte texts into frame 0's byte cells. FrameBlock runs AppendFrameReport on frame
 * 0 and splits the block into status lines and value lines. Building the report also fills
 * SpinData, SunData and ItemMax in the store. The tests read these after FrameBlock returns, so
 * the report must be built before they are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/reader.h"
#include "analysis/items.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Lines;

// A store whose frame 0 holds the given decimal bytes (others empty: value 0).
struct FrameBuilder {
  TelemetryStore store;
  // Returns the builder so that calls chain, as in Set(4, 1, a).Set(4, 0, b).
  FrameBuilder& Set(int frameRow, int column, int value) {
    store.byteCells[frameRow][column] = std::to_string(value);
    return *this;
  }
};

// Frame 0's block of the report, made as the analysis makes it: the status
// lines (up to the CW telemetry line) and the value lines, one per item in item order.
struct Block {
  std::vector<std::string> status, values;
};
// Takes the store by reference so the caller can read the cells that building the report writes
// into it.
Block FrameBlock(TelemetryStore& store) {
  std::string report;
  // Uses the UTF-8 encoding so the lines can be compared with the UTF-8 literals in these tests.
  AppendFrameReport(store, 0, ReportEncoding::Utf8, report);
  const auto lines = Lines(report);
  // rfind with a start of 0 only matches at position 0, so this is a prefix test for the CW
  // telemetry label.
  const auto cw = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("　ＣＷテレメトリ", 0) == 0; });
  EXPECT_NE(cw, lines.end());
  EXPECT_EQ(lines.back(), "");  // a blank line ends the block
  // Skips the block's first three lines. The status lines run up to and including the CW telemetry
  // line; the value lines run from after it to just before the closing blank line.
  Block block{{lines.begin() + 3, cw + 1}, {cw + 1, lines.end() - 1}};
  EXPECT_EQ(block.values.size(), static_cast<std::size_t>(kItemCount));
  return block;
}

// The store is taken by value, so building the report leaves the caller's store unchanged.
std::vector<std::string> StatusLines(TelemetryStore store) { return FrameBlock(store).status; }

// With every byte zero, the main relay reads ON and every other switch reads OFF.
TEST(StatusWords, AllClear) {
  FrameBuilder frame;
  EXPECT_EQ(StatusLines(frame.store), (std::vector<std::string>{
                                          "　メインリレー　　　ON    :  ＤＣＭ　　　　　　OFF",
                                          "　ＳＲＡＭ　　　　　OFF   :  パケット　　　　　OFF",
                                          "　ＪＴＡ　　　　　　OFF   :  ＪＴＤ　　　　　　OFF",
                                          "　地磁気センサー　　OFF   :  太陽センサー　　　OFF",
                                          "　ＵＶＣ　　　　　　OFF   :  ＵＶＣレベル　　　1",
                                          "　ＰＣＵモード　　　AUTO  :  ＰＣＵレベル　　　1",
                                          "　バッテリモード　　FULL  :  バッテリロジック　FULL",
                                          "　データ収集モード　---   :  データ再生モード　---",
                                          "　パケットモード　　---   :  パケットモード　　---",
                                          "　デジトーカモード　OFF   :  デジタル送信機　　---",
                                          "　ＣＷテレメトリ　　OFF   :  ",
                                      }));
}

TEST(StatusWords, SampleFrameOne) {
  TelemetryStore store;
  RunAnalysis(store, testing::Join(testing::kSampleLines));
  EXPECT_EQ(StatusLines(store), (std::vector<std::string>{
                                    "　メインリレー　　　ON    :  ＤＣＭ　　　　　　ON",
                                    "　ＳＲＡＭ　　　　　ON    :  パケット　　　　　1200bps",
                                    "　ＪＴＡ　　　　　　OFF   :  ＪＴＤ　　　　　　ON",
                                    "　地磁気センサー　　ON    :  太陽センサー　　　ON",
                                    "　ＵＶＣ　　　　　　ON    :  ＵＶＣレベル　　　2",
                                    "　ＰＣＵモード　　　AUTO  :  ＰＣＵレベル　　　1",
                                    "　バッテリモード　　TRIC  :  バッテリロジック　TRIC",
                                    "　データ収集モード　---   :  データ再生モード　---",
                                    "　パケットモード　　---   :  パケットモード　　DATA",
                                    "　デジトーカモード　OFF   :  デジタル送信機　　---",
                                    "　ＣＷテレメトリ　　OFF   :  ",
                                }));
}

// Setting both bits of a pair adds a line for the second reading. Byte 0x30 gives the 1200bps line
// plus a 9600bps line, 11 lines become 12, and both pairs set at once give 13. The last case shows
// that the main relay's set bit reads OFF.
TEST(StatusWords, BothBitsOfAPairAddALine) {
  const struct {
    int byte00, byte02;
    std::vector<std::string> expectSubset;
    std::size_t lines;
  } cases[] = {
      {0x30, 0, {"　ＳＲＡＭ　　　　　OFF   :  パケット　　　　　1200bps", "パケット　　　　　9600bps"}, 12},
      {0x20, 0, {"　ＳＲＡＭ　　　　　OFF   :  パケット　　　　　9600bps"}, 11},
      {0, 0x18, {"　ＰＣＵモード　　　AUTO  :  ＰＣＵレベル　　　2", "ＰＣＵレベル　　　3"}, 12},
      {0x30, 0x18, {"パケット　　　　　9600bps", "ＰＣＵレベル　　　3"}, 13},
      {0x02, 0, {"　メインリレー　　　OFF   :  ＤＣＭ　　　　　　OFF"}, 11},  // set bit reads OFF
  };
  for (const auto& c : cases) {
    FrameBuilder frame;
    frame.Set(0, 0, c.byte00).Set(0, 2, c.byte02);
    const auto lines = StatusLines(frame.store);
    EXPECT_EQ(lines.size(), c.lines) << c.byte00 << "/" << c.byte02;
    for (const auto& expected : c.expectSubset)
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }
}

// The spin period is built from row 4 columns 1 (a) and 0 (b), with bit weights in reverse order.
// a = 1 gives 16384.0 and b = 128 gives 0.5. All sixteen bits set sum to 32768 − 0.5 = 32767.5.
TEST(SpinPeriod, ReversedBitWeights) {
  const struct {
    int a, b;
    const char* cell;
  } cases[] = {{0, 0, "     0.0"},   {255, 255, " 32767.5"},   {1, 0, " 16384.0"},
               {0, 128, "     0.5"}, {0xA3, 0x2E, " 25274.0"}, {0xA9, 0x30, " 19078.0"}};
  for (const auto& c : cases) {
    FrameBuilder frame;
    frame.Set(4, 1, c.a).Set(4, 0, c.b);
    const std::string line = FrameBlock(frame.store).values[0];
    EXPECT_EQ(frame.store.SpinData[0], c.cell) << c.a << "," << c.b;
    EXPECT_EQ(line, std::string("　スピン周期　　　　　　　　") + c.cell + " [msec]");
    // With only one frame, that frame's cell is the maximum.
    EXPECT_EQ(frame.store.ItemMax[0], c.cell);
  }
}

// The sun byte is row 4 column 4, and bit 128 does not change the angle (129 reads like 1). A code
// that is the Gray code of n reads n + 16.5. For example 3 is the Gray code of 2, giving 18.5, and
// 0x40 is that of 127, giving 143.5. Codes 0 and 128 give their bit patterns as text instead.
TEST(SunAngle, GrayCodeTableAndPatterns) {
  const struct {
    int s;
    const char* cell;
  } cases[] = {{1, "    17.5"},  {129, "    17.5"}, {3, "    18.5"},    {2, "    19.5"}, {0x60, "    80.5"},
               {64, "   143.5"}, {65, "   142.5"},  {0x65, "    86.5"}, {0, "0       "}, {128, "10000000"}};
  for (const auto& c : cases) {
    FrameBuilder frame;
    frame.Set(4, 4, c.s);
    const std::string line = FrameBlock(frame.store).values[1];
    EXPECT_EQ(frame.store.SunData[0], c.cell) << "sun byte " << c.s;
    EXPECT_EQ(line, std::string("　太陽角(サンアングル)　　　") + c.cell + " [deg]");
  }
  // Every code has the angle of the number whose Gray code it is.
  for (int n = 1; n < 128; ++n) {
    FrameBuilder frame;
    frame.Set(4, 4, n ^ (n >> 1));
    FrameBlock(frame.store);
    EXPECT_EQ(NumericValue(frame.store.SunData[0]), n + 16.5) << n;
  }
}

// The value cells of every analogue channel when each channel's byte cell holds `byteText`.
std::vector<std::string> AnalogCells(const std::string& byteText) {
  FrameBuilder frame;
  // Fills only the analogue items; index k − kFirstChannel of the result is item k.
  for (int k = kFirstChannel; k < kItemCount; ++k)
    frame.store.byteCells[kItems[k].frameRow][kItems[k].column] = byteText;
  const Block block = FrameBlock(frame.store);
  std::vector<std::string> values;
  for (int k = kFirstChannel; k < kItemCount; ++k) {
    values.push_back(ItemValueText(frame.store, kItems[k], 0));
    // The text from ItemValueText must also appear in that item's report line.
    EXPECT_NE(block.values[k].find(values.back()), std::string::npos) << block.values[k];
  }
  return values;
}

std::vector<std::string> AnalogCells(int raw) { return AnalogCells(std::to_string(raw)); }

// The analysis keeps each channel's cell per byte value once made; a byte text
// with a blank before the digits is always formatted afresh. Twice over every
// byte value: made and kept, then taken from what was kept.
TEST(AnalogChannels, KeptCellsAreTheCellsMadeAfresh) {
  // Each call builds a fresh store, so anything kept outlives a store. The first pass makes and
  // keeps the cells, and the second reads them back. Each pass compares them with cells made from
  // the blank-prefixed text.
  for (int pass = 0; pass < 2; ++pass)
    for (int raw = 0; raw < 256; ++raw)
      ASSERT_EQ(AnalogCells(raw), AnalogCells(" " + std::to_string(raw))) << "raw " << raw << ", pass " << pass;
}

// Raw 0 shows each offset, e.g. −2000.0 and −98.1. At raw 255, 255 × 19.6 − 2000 = 2998.0 and
// 81.883 − 255 × 0.388375 = −17.15, which is shown as −17.2.
TEST(AnalogChannels, RawZeroAndFull) {
  EXPECT_EQ(AnalogCells(0), (std::vector<std::string>{
                                "     0.0", " -2000.0", "     0.0", "     0.0", "     0.0", "     0.0", "     0.0",
                                "     0.0", "   -98.1", "   153.6", "    81.9", "    81.9", "    81.9", "    81.9",
                                "    81.9", "     0.0", "     0.0", "  -283.7", "  -283.7", "  -283.7", "    81.9"}));
  const auto full = AnalogCells(255);
  EXPECT_EQ(full[1], "  2998.0");
  EXPECT_EQ(full[9], "  2269.5");
  EXPECT_EQ(full[10], "   -17.2");
  EXPECT_EQ(full[15], "125000.0");
  EXPECT_EQ(full[17], "   294.6");
  EXPECT_EQ(full[20], "   -17.2");
}

TEST(AnalogChannels, SampleFrameOneAndItsReportLine) {
  TelemetryStore store;
  const auto report = Lines(RunAnalysis(store, testing::Join(testing::kSampleLines)).report);
  const char* expected[] = {"1235.3", "-118.4",   "15.8",    "6.9",  "17.3", "5.1",  "-4.9",
                            "10.1",   "-91.6",    "1535.5",  "29.1", "27.9", "27.9", "27.1",
                            "27.1",   "115686.3", "38235.3", "27.0", "29.3", "27.0", "31.0"};
  for (int i = 0; i < 21; ++i) {
    const std::string& line = report[16 + i];
    EXPECT_NE(line.find(RightJustify(expected[i])), std::string::npos) << line;
  }
  EXPECT_EQ(report[16], "　太陽電池発生電流　　　　　  1235.3 [mA]");
}

// Maxima are compared as text. A blank sorts before '-', which sorts before the digits, so "
// -5.0" beats "     3.0" and "   -10.0" beats "    -5.0".
TEST(ItemMax, ComparedAsText) {
  const struct {
    const char* first;
    const char* second;
    const char* result;
  } cases[] = {
      {"     3.0", "    -5.0", "    -5.0"},  // a minus sign beats a blank
      {"    12.0", "    -5.0", "    12.0"},  // a digit beats a minus sign
      {"    -5.0", "   -10.0", "   -10.0"}, {"    -5.1", "    -5.2", "    -5.2"},
      {"    27.1", "    27.1", "    27.1"}, {"    27.1", "     9.9", "    27.1"},
  };
  for (const auto& c : cases) {
    TelemetryStore store;
    store.ItemMax[8] = "stale";
    // The offer for frame 0 replaces "stale", even though "stale" would win a text comparison.
    store.OfferItemMax(8, 0, c.first);
    store.OfferItemMax(8, 1, c.second);
    EXPECT_EQ(store.ItemMax[8], c.result) << c.first << " then " << c.second;
  }
}

TEST(Store, ClearGridsKeepsTheRest) {
  TelemetryStore store;
  RunAnalysis(store, testing::Join(testing::kSampleLines));
  const auto spin = store.SpinData;
  const auto max = store.ItemMax;
  // The sample's two frames leave FrameCount 2 and LastFrame 1; clearing must not reset them,
  // SpinData or ItemMax.
  store.ClearGrids();
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      ASSERT_EQ(store.byteCells[r][c], "");
      // Cleared value cells hold eight blanks, not an empty string.
      ASSERT_EQ(store.valueCells[r][c], "        ");
    }
  EXPECT_EQ(store.SpinData, spin);
  EXPECT_EQ(store.ItemMax, max);
  EXPECT_EQ(store.FrameCount, 2);
  EXPECT_EQ(store.LastFrame, 1);
}

}  // namespace
}  // namespace murelka
