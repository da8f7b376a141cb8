#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/reader.h"
#include "analysis/textcell.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Join;
using testing::kSampleLines;
using testing::RepeatedFrames;

std::vector<std::string> Row(const TelemetryStore& store, int row) {
  return {store.byteCells[row].begin(), store.byteCells[row].end()};
}

TEST(Reader, SampleIsAcceptedUnchanged) {
  TelemetryStore store;
  const auto outcome = RunAnalysis(store, Join(kSampleLines));
  ASSERT_TRUE(outcome.accepted);
  EXPECT_EQ(store.FrameCount, 2);
  EXPECT_EQ(outcome.rawText, Join(kSampleLines));
  EXPECT_EQ(Row(store, 0), (std::vector<std::string>{"156", "3", "99", "8", "1", "91", "0", "1", "0", "0"}));
  EXPECT_EQ(Row(store, 3), (std::vector<std::string>{"213", "2", "0", "10", "32", "0", "200", "64", "0", "0"}));
  EXPECT_EQ(Row(store, 10),
            (std::vector<std::string>{"48", "169", "49", "125", "101", "182", "186", "138", "133", "134"}));
  EXPECT_TRUE(store.FramePresent(1));
  EXPECT_FALSE(store.FramePresent(2));
}

TEST(Reader, SwappedHalvesAreExchangedWithEightCharacterCells) {
  auto lines = kSampleLines;
  std::rotate(lines.begin(), lines.begin() + 3, lines.begin() + 6);  // lines 4,5,6,1,2,3
  TelemetryStore swapped, plain;
  const auto outcome = RunAnalysis(swapped, Join(lines));
  ASSERT_TRUE(outcome.accepted);
  RunAnalysis(plain, Join(kSampleLines));
  EXPECT_EQ(Row(swapped, 0), Row(plain, 0));
  EXPECT_EQ(Row(swapped, 2), Row(plain, 2));
  EXPECT_EQ(swapped.byteCells[3][0], "213     ");
  EXPECT_EQ(swapped.byteCells[4][1], "163     ");
  EXPECT_EQ(swapped.byteCells[5][9], "0       ");
  // The decoded frames agree, whichever order the halves came in.
  EXPECT_EQ(outcome.report, RunAnalysis(plain, Join(kSampleLines)).report);
}

TEST(Reader, RejectedDumpsLeaveEmptyGrids) {
  auto evenEven = kSampleLines;
  evenEven[3] = "D4 02 00 0A 20 00 C8 40 00 00";
  auto oddOdd = kSampleLines;
  oddOdd[6] = "9D 03 63 08 00 5C 00 00 00 00";
  auto noBlanks = kSampleLines;
  noBlanks[0] = "9C036308015B00010000";
  auto commas = kSampleLines;
  commas[0] = "9C,03,63,08,01,5B,00,01,00,00";
  auto blankFirst = kSampleLines;
  blankFirst.insert(blankFirst.begin(), "");
  const struct {
    const char* name;
    std::string dump;
  } cases[] = {
      {"both halves even", Join(evenEven)},
      {"both halves odd in frame 2", Join(oddOdd)},
      {"first line without blanks", Join(noBlanks)},
      {"first line with commas", Join(commas)},
      {"begins with a blank line", Join(blankFirst)},
      {"short last frame, even first byte", Join(kSampleLines) + "9C 03 63 08 01 5B 00 01 00 00\r\n"},
      {"one line", "9C 03 63 08 01 5B 00 01 00 00\r\n"},
      {"not a dump", "hello world\r\nthis is a letter\r\n"},
  };
  for (const auto& c : cases) {
    TelemetryStore store;
    store.LastFrame = 7;
    const auto outcome = RunAnalysis(store, c.dump);
    EXPECT_FALSE(outcome.accepted) << c.name;
    EXPECT_TRUE(outcome.rawText.empty() && outcome.report.empty()) << c.name;
    EXPECT_EQ(store.LastFrame, 7) << c.name;  // a failed check keeps the previous value
    for (int r = 0; r < kGridRows; ++r)
      for (int col = 0; col < kGridColumns; ++col) {
        ASSERT_TRUE(store.byteCells[r][col].empty()) << c.name;
        ASSERT_EQ(store.valueCells[r][col], "        ") << c.name;
      }
  }
}

TEST(Reader, CellsComeFromFixedPlacesAndColumnNineFromTheEnd) {
  const struct {
    const char* name;
    std::string tenth;  // replaces the sample's first line
    std::string column9;
  } cases[] = {
      {"trailing blank after B0", "9C 03 63 08 01 5B 00 01 00 B0 ", "176"},
      {"trailing tab and blanks after 0B", "9C 03 63 08 01 5B 00 01 00 0B\t  ", "11"},
      {"eleven numbers", "9C 03 63 08 01 5B 00 01 00 00 2A", "42"},
      {"lower case", "9c 03 63 08 01 5b 00 01 00 d5", "213"},
  };
  for (const auto& c : cases) {
    auto lines = kSampleLines;
    lines[0] = c.tenth;
    TelemetryStore store;
    ASSERT_TRUE(RunAnalysis(store, Join(lines)).accepted) << c.name;
    EXPECT_EQ(store.byteCells[0][9], c.column9) << c.name;
    EXPECT_EQ(store.byteCells[0][0], "156") << c.name;
  }
}

// Files that users write and cannot tell from a dump: each reads as the
// sample does, to the same report bytes.
TEST(Reader, TextFilesAsUsersWriteThemReadAsTheirCleanTwin) {
  const std::string clean = Join(kSampleLines);
  std::string mixedEnds, trailing;
  const char* const ends[] = {"\n", "\r\n", "\r"};
  const char* const tails[] = {" ", "\t", "  \t "};
  for (std::size_t i = 0; i < kSampleLines.size(); ++i) {
    mixedEnds += kSampleLines[i] + ends[i % 3];
    trailing += kSampleLines[i] + tails[i % 3] + "\r\n";
  }
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string dump;
    std::string raw;  // what the raw text shows
  } cases[] = {
      {"LF line ends", Join(kSampleLines, "\n"), clean},
      {"LF, CR LF and CR mixed", mixedEnds, clean},
      {"a UTF-8 byte order mark", bom + clean, clean},
      {"a byte order mark and LF line ends", bom + Join(kSampleLines, "\n"), clean},
      {"blanks and tabs at line ends", trailing, trailing},
  };
  TelemetryStore store;
  const std::string expected = RunAnalysis(store, clean).report;
  for (const auto& c : cases) {
    const auto outcome = RunAnalysis(store, c.dump);
    ASSERT_TRUE(outcome.accepted) << c.name;
    EXPECT_EQ(outcome.report, expected) << c.name;
    EXPECT_EQ(outcome.rawText, c.raw) << c.name;
    EXPECT_EQ(store.FrameCount, 2) << c.name;
  }
  // A byte order mark is skipped only at the very start, and only whole.
  EXPECT_FALSE(RunAnalysis(store, "\xEF\xBB" + clean).accepted);
  EXPECT_FALSE(RunAnalysis(store, "\r\n" + bom + clean).accepted);
}

TEST(Reader, LineEndsAndLineCounts) {
  {
    TelemetryStore store;  // CR alone ends a line too
    const auto outcome = RunAnalysis(store, Join(kSampleLines, "\r"));
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.rawText, Join(kSampleLines));
    EXPECT_EQ(store.LastFrame, 1);
  }
  {
    TelemetryStore store;  // a last line without its line end still counts
    std::string dump = Join(kSampleLines);
    dump.resize(dump.size() - 2);
    ASSERT_TRUE(RunAnalysis(store, dump).accepted);
    EXPECT_EQ(store.FrameCount, 2);
  }
  const struct {
    int lines;
    int frameCount;
  } counts[] = {{0, 0}, {3, 0}, {9, 2}, {15, 2}, {16, 3}, {126, 21}};
  for (const auto& c : counts) {
    TelemetryStore store;
    int rows = 0;
    ReadAndConvertDumpText(store, Join(std::vector<std::string>(c.lines, "00 00 00 00 00 00 00 00 00 00")), rows);
    EXPECT_EQ(store.FrameCount, c.frameCount) << c.lines << " lines";
  }
}

TEST(Reader, OnlyTwentyFramesOfALongDumpAreAnalysed) {
  auto lines = RepeatedFrames(21);
  TelemetryStore store;
  const auto outcome = RunAnalysis(store, Join(lines));
  ASSERT_TRUE(outcome.accepted);
  EXPECT_EQ(store.FrameCount, 21);
  EXPECT_EQ(store.LastFrame, 19);
  EXPECT_EQ(outcome.rawText, Join(lines));  // the raw text keeps all 126 lines
}

TEST(Reader, BlankLineStopsConversionAndTheReport) {
  auto lines = RepeatedFrames(3);
  lines[12] = "";  // the first line of frame 3
  lines[13] = "";
  TelemetryStore store;
  const auto outcome = RunAnalysis(store, Join(lines));
  ASSERT_TRUE(outcome.accepted);
  EXPECT_EQ(store.LastFrame, 1);
  EXPECT_EQ(store.byteCells[14][0], "AB");  // rows after the blank line keep their text
}

TEST(Reader, ShortLastFrameWithOddFirstByteEndsTheReportBeforeIt) {
  auto lines = kSampleLines;
  lines.push_back("55 02 00 0A 20 00 C8 40 00 00");  // frame 3 holds only an odd half
  TelemetryStore store;
  const auto outcome = RunAnalysis(store, Join(lines));
  ASSERT_TRUE(outcome.accepted);
  EXPECT_EQ(store.LastFrame, 1);
  EXPECT_FALSE(store.FramePresent(2));
  EXPECT_EQ(store.byteCells[15][0], "85      ");
}

TEST(Reader, AcceptedDumpWithoutFrameGivesEmptyReport) {
  for (const std::string& dump : {std::string(), std::string("\r\n\r\n\r\n")}) {
    TelemetryStore store;
    const auto outcome = RunAnalysis(store, dump);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.report.empty());
  }
}

TEST(Reader, BytesOutsideTheCodePageBecomeReplacementCharacters) {
  auto lines = kSampleLines;
  std::string dump = Join(lines);
  dump.replace(0, 2, "\x80\xFF");  // not code page 932
  TelemetryStore store;
  const auto outcome = RunAnalysis(store, dump);
  ASSERT_TRUE(outcome.accepted);  // the frame check decides: the byte reads as 0
  EXPECT_EQ(outcome.rawText.substr(0, 6), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(store.byteCells[0][0], "0");
  // Shift-JIS text in a cell is one character: the line keeps its layout.
  lines[0] = "ｱ  03 63 08 01 5B 00 01 00 00";
  EXPECT_TRUE(RunAnalysis(store, "\xB1" + Join(lines).substr(3)).accepted);
}

// The reading written plainly, line by line and character by character: what
// the analysis's one fast pass must store.
struct PlainReading {
  Grid bytes;  // the rows not read are empty
  std::string raw;
  int frameCount = 0;
};

PlainReading ReadPlainly(std::string_view text) {
  PlainReading out;
  std::vector<std::string_view> lines;  // CR LF, a CR alone or a LF alone ends a line
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    lines.push_back(text.substr(pos, end - pos));
    pos = end + (end + 1 < text.size() && text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  auto hexDigit = [](std::string_view c) {
    if (c.size() != 1) return 0;  // a character outside ASCII, or none
    const auto pos = std::string_view("0123456789ABCDEF").find(static_cast<char>(std::toupper(c[0])));
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos);
  };
  bool convert = true;
  for (std::size_t r = 0; r < lines.size() && r < kGridRows; ++r) {
    std::vector<std::string_view> chars;  // the line's characters (code points)
    for (std::size_t i = 0; i < lines[r].size(); ++i)
      if (i == 0 || (static_cast<unsigned char>(lines[r][i]) & 0xC0) != 0x80)
        chars.push_back(lines[r].substr(i, 1));
      else
        chars.back() = std::string_view(chars.back().data(), chars.back().size() + 1);
    while (!chars.empty() && (chars.back() == " " || chars.back() == "\t")) chars.pop_back();  // not data
    // Columns 0 to 8 stand three characters apart; column 9 is the last two characters.
    auto twoFrom = [&](std::size_t start) {
      std::string cell;
      for (std::size_t i = start; i < start + 2 && i < chars.size(); ++i) cell += chars[i];
      return cell;
    };
    std::array<std::string, kGridColumns> cells;
    for (std::size_t c = 0; c < 9; ++c) cells[c] = twoFrom(3 * c);
    cells[9] = twoFrom(chars.size() >= 2 ? chars.size() - 2 : 0);
    convert = convert && !cells[1].empty();  // up to the first row without a column-1 cell
    for (int c = 0; c < kGridColumns; ++c) {
      std::string& cell = cells[c];
      if (convert) {
        const std::string_view first = CharSlice(cell, 0, 1), last = CharSlice(cell, CharCount(cell) - 1, 1);
        cell = std::to_string(cell.empty() ? 0 : 16 * hexDigit(first) + hexDigit(last));
      }
      out.bytes[r][c] = cell;
    }
  }
  for (std::string_view line : lines) out.raw.append(line).append("\r\n");
  out.frameCount = static_cast<int>(std::nearbyint(lines.size() / 6.0));
  return out;
}

// The analysis reads and converts in one pass; it must store exactly what the
// plain reading stores, whatever shape the lines have, over a store that held
// a longer dump before.
TEST(Reader, OnePassReadingEqualsThePlainReading) {
  const std::string sample = Join(kSampleLines);
  std::string tooLong;
  for (int i = 0; i < 25; ++i) tooLong += sample;
  const std::string cases[] = {
      sample,
      sample.substr(0, 100),                                                 // cut inside a line
      Join({kSampleLines[0], kSampleLines[1], "", kSampleLines[3]}),         // a blank line stops conversion
      Join({kSampleLines[0], "9C", kSampleLines[2], kSampleLines[3]}),       // a short line
      "9C 03 63\r08 01 5B\n00 01 00 00\r\n" + sample,                        // CR alone, LF alone
      "\xef\xbc\x99\x43 03 63 08 01 5B 00 01 00 \xef\xbc\xa1\r\n" + sample,  // full-width digits
      Join({"A 3 63 08 01 5B 00 01 00 0", "9C 03 63 08 01 5B 00 01 00 00 77 88"}),
      Join({"9C 03 63 08 01 5B 00 01 00 B0 \t", "9C 03 \t ", "  \t", kSampleLines[3]}),  // blanks at line ends
      tooLong,
      "",
  };
  for (const std::string& text : cases) {
    const PlainReading plain = ReadPlainly(text);
    TelemetryStore onePass;
    int rows = -1;
    ReadAndConvertDumpText(onePass, tooLong, rows);  // rows of a longer dump
    EXPECT_EQ(ReadAndConvertDumpText(onePass, text, rows), plain.raw) << text;
    onePass.ClearGrids(rows);
    EXPECT_EQ(onePass.byteCells, plain.bytes) << text;
    EXPECT_EQ(onePass.FrameCount, plain.frameCount) << text;
  }
}

}  // namespace
}  // namespace murelka
