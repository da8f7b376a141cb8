// What the reader and the frame check say about a dump: one row a defect.
#include <gtest/gtest.h>

#include <sstream>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "analysis/findings.h"
#include "analysis/usual_line.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Join;
using testing::kSampleLines;
using testing::RepeatedFrames;

// E and W shorten the two severities so each case row fits on one line. The expected listing below
// also uses E to choose between "error" and "warning".
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// Line and column are matched exactly, and so is severity. Text only has to occur somewhere in the
// finding's text, so a row can quote just the start of a long message.
struct Expected {
  int line;
  int column;
  Severity severity;
  std::string text;  // a part of the text
};

// Prints each finding the way it would appear for a file named "dump", one per indented line. A
// failing expectation can then show the actual findings next to the expected listing the test
// builds.
std::string Describe(const std::vector<Finding>& findings) {
  std::ostringstream out;
  for (const Finding& f : findings) out << "\n  " << FindingLine("dump", f);
  return out.str();
}

// The sample with line `number` (from 1) replaced.
std::vector<std::string> SampleWith(int number, const std::string& line) {
  // Works on a copy, so kSampleLines stays intact for the other cases. Numbering starts at 1:
  // SampleWith(2, ...) replaces element 1. Nothing checks the range, so number must lie within the
  // sample.
  auto lines = kSampleLines;
  lines[number - 1] = line;
  return lines;
}

// Takes lines by value, so the caller's vector is left unchanged. Only the appended copy grows.
std::vector<std::string> Plus(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::vector<std::string> Inserted(int before, const std::string& line) {
  auto lines = kSampleLines;
  lines.insert(lines.begin() + (before - 1), line);
  return lines;
}

std::vector<std::string> BothFramesFaulty() {
  auto lines = SampleWith(4, "D4 02 00 0A 20 00 C8 40 00 00");
  lines[6] = "9D 03 63 08 00 5C 00 00 00 00";
  return lines;
}

// Each case names a defect, the dump's lines and the findings expected in order. An empty list
// means the dump must produce no finding at all.
TEST(Findings, OneRowADefect) {
  // The expected text stops before the closing parenthesis, so only this prefix has to match the
  // finding.
  const std::string g7 = "「G7」は2桁の16進数ではありません（07と読まれます";
  const struct {
    const char* defect;
    std::vector<std::string> lines;
    std::vector<Expected> expected;
  } cases[] = {
      {"the sample", kSampleLines, {}},
      {"blank lines at the end", Plus(kSampleLines, {"", ""}), {}},
      {"lower case", SampleWith(2, "00 00 30 f7 78 7e 60 93 90 b0"), {}},
      // Why the check rejects.
      {"first line with commas",
       SampleWith(1, "9C,03,63,08,01,5B,00,01,00,00"),
       {{1, 3, E, "3文字目が空白ではありません（数と数の間は空白1つ）"},
        {1, 6, E, "6文字目が空白ではありません（数と数の間は空白1つ）"}}},
      {"first line without blanks",
       SampleWith(1, "9C036308015B00010000"),
       {{1, 3, E, "3文字目が空白ではありません"},
        {1, 6, E, "6文字目が"},
        {1, 19, W, "数が1個しかありません（1行に10個。10個目の数として行末の「00」が読まれます）"}}},
      {"first line shorter than three characters",
       SampleWith(1, "9C"),
       {{1, 0, W, "2つ目の数がありません"}, {1, 3, E, "1行目が短すぎます"}}},
      {"first line with a tab", SampleWith(1, "9C 03\t63 08 01 5B 00 01 00 00"), {{1, 6, E, "6文字目がタブです"}}},
      {"a blank first line", Inserted(1, ""), {{1, 0, E, "1行目が空行です"}}},
      {"both halves even",
       SampleWith(4, "D4 02 00 0A 20 00 C8 40 00 00"),
       {{1, 1, E, "データ1の1行目と4行目がどちらも偶数"}, {4, 1, E, "データ1の後半（4行目）も偶数"}}},
      {"both halves odd in frame 2",
       SampleWith(7, "9D 03 63 08 00 5C 00 00 00 00"),
       {{7, 1, E, "データ2の1行目と4行目がどちらも奇数"}, {10, 1, E, "データ2の後半（4行目）も奇数"}}},
      {"both frames faulty",
       BothFramesFaulty(),
       {{1, 1, E, "データ1"}, {4, 1, E, "データ1"}, {7, 1, E, "データ2"}, {10, 1, E, "データ2"}}},
      {"a blank line between the frames",
       Inserted(7, ""),
       {{7, 0, E, "空行です（データの間や途中に空行は入れません）"}}},
      {"a blank line as line 4", Inserted(4, ""), {{4, 0, E, "空行です"}}},
      {"one line", {kSampleLines[0]}, {{1, 0, E, "データ1が1行しかありません（1データは6行）"}}},
      {"short last frame, even first byte",
       Plus(kSampleLines, {kSampleLines[0]}),
       {{13, 0, E, "データ3が1行しかありません（1データは6行）"}}},
      // What the check accepts and the user would want to know.
      {"short last frame, odd first byte",
       Plus(kSampleLines, {kSampleLines[3]}),
       {{13, 0, W, "データ3が1行しかありません（1データは6行。このデータは解析されません）"}}},
      {"last frame of four lines",
       Plus(kSampleLines, {kSampleLines[0], kSampleLines[1], kSampleLines[2], kSampleLines[3]}),
       {{13, 0, W, "データ3が4行しかありません（1データは6行。足りない行は00として解析されます）"}}},
      {"a cell that is not hexadecimal", SampleWith(2, "00 00 30 G7 78 7E 60 93 90 B0"), {{2, 10, W, g7}}},
      {"a one-digit tenth number",
       SampleWith(2, "00 00 30 F7 78 7E 60 93 90 0"),
       {{2, 27, W, "「 0」は2桁の16進数ではありません（00と読まれます"}}},
      {"a full-width digit", SampleWith(2, "00 00 ３0 F7 78 7E 60 93 90 B0"), {{2, 7, W, "「３0」は"}}},
      {"nine numbers",
       SampleWith(2, "00 00 30 F7 78 7E 60 93 90"),
       {{2, 25, W, "数が9個しかありません（1行に10個。10個目の数として行末の「90」が読まれます）"}}},
      {"eleven numbers", SampleWith(2, "00 00 30 F7 78 7E 60 93 90 B0 2A"), {{2, 31, W, "数が11個あります"}}},
      {"two blanks between numbers",
       SampleWith(2, "00  00 30 F7 78 7E 60 93 90 B0"),
       {{2, 4, W, "4文字目の空白が余分です（数と数の間は空白1つ）"}}},
      {"tabs between numbers",
       SampleWith(2, "00\t00\t30\tF7\t78\t7E\t60\t93\t90\tB0"),
       {{2, 3, W, "3文字目がタブです"}}},
      {"a short line among the data",
       SampleWith(8, "00"),
       {{8, 0, W, "2つ目の数がありません（ここから後は16進数として読まれません）"}}},
      {"a blank line before a short frame",
       Plus(kSampleLines, {"", kSampleLines[3]}),
       {{13, 0, E, "空行です（データの間や途中に空行は入れません）"}}},
      {"blank lines before more data",
       Plus(kSampleLines, {"", "", kSampleLines[0]}),
       {{13, 0, W, "空行です（ここから後は16進数として読まれず、解析されません"}}},
      {"more than 120 lines", RepeatedFrames(21), {{121, 0, W, "121行目から後は解析されません"}}},
  };
  // Every case gets a fresh store. The UTF-8 source lines are converted to code page 932 before
  // the run, so the full-width digit case reaches the analysis as its double-byte form.
  for (const auto& c : cases) {
    TelemetryStore store;
    const AnalysisOutcome outcome = RunAnalysis(store, Utf8ToCp932(Join(c.lines)));
    const auto& found = outcome.findings;
    // same is true only when the counts agree. The loop then compares the findings in order and
    // stops at the first mismatch, because its condition tests same.
    bool same = found.size() == c.expected.size();
    for (std::size_t i = 0; same && i < found.size(); ++i) {
      const Expected& e = c.expected[i];
      same = found[i].line == e.line && found[i].column == e.column && found[i].severity == e.severity &&
             found[i].text.find(e.text) != std::string::npos;
    }
    // Builds the expected rows in the same compiler-style shape as Describe's output, so the
    // failure message shows both lists in one form.
    std::string expected;
    for (const Expected& e : c.expected)
      expected += "\n  dump:" + std::to_string(e.line) + ":" + std::to_string(e.column) +
                  (e.severity == E ? ": error: " : ": warning: ") + e.text;
    EXPECT_TRUE(same) << c.defect << ": found" << Describe(found) << "\nexpected" << expected;
    // Errors are exactly why a dump is rejected.
    EXPECT_EQ(outcome.accepted, !HasErrors(found)) << c.defect;
  }
}

// `utf8` (characters of the basic plane only) as UTF-16, little or big end first.
std::string Utf16(std::string_view utf8, bool little) {
  // Reads each UTF-8 sequence by its lead byte: below 0x80 one byte, below 0xE0 two, otherwise
  // three. Four-byte sequences are not handled. For example, "３" is EF BC 93: 0x0F, then 0x3FC,
  // then 0xFF13. That is written as 13 FF when little is true and FF 13 otherwise.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    unsigned code = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (int k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(length);
    const char high = static_cast<char>(code >> 8), low = static_cast<char>(code & 0xFF);
    out += little ? std::string{low, high} : std::string{high, low};
  }
  return out;
}

// A byte order mark says the encoding: a dump saved as UTF-8 with a mark or as
// UTF-16 ("Unicode") gets the findings, columns (characters) and raw text of
// the same dump in code page 932, full-width characters and all.
TEST(Findings, TheByteOrderMarkSaysTheEncoding) {
  const std::vector<std::string> lines = {"9C 03 63 08 01 5B 00 01 00 00",
                                          "00 00 ３0 F7 78 7E 60 93 90 B0",
                                          "ＡＢ 52 A8 01 DA 88 8B 8B 8D 8D",
                                          kSampleLines[3],
                                          kSampleLines[4],
                                          kSampleLines[5],
                                          kSampleLines[6],
                                          kSampleLines[7],
                                          kSampleLines[8],
                                          kSampleLines[9],
                                          kSampleLines[10],
                                          kSampleLines[11]};
  const std::string text = Join(lines);
  TelemetryStore store;
  const AnalysisOutcome reference = RunAnalysis(store, Utf8ToCp932(text));
  ASSERT_TRUE(reference.accepted);
  ASSERT_EQ(reference.findings.size(), 2u) << Describe(reference.findings);
  // Cuts the printed finding to the prefix's length in bytes. Only the place, severity and quoted
  // cell are compared, not the rest of the message.
  auto start = [](const Finding& f, std::string_view prefix) { return FindingLine("d", f).substr(0, prefix.size()); };
  EXPECT_EQ(start(reference.findings[0], "d:2:7: warning: 「３0」"), "d:2:7: warning: 「３0」");
  EXPECT_EQ(start(reference.findings[1], "d:3:1: warning: 「ＡＢ」"), "d:3:1: warning: 「ＡＢ」");
  // The same text is encoded once per mark. The store is reused from the reference run, and
  // accepted, findings, rawText and report must all equal the reference's.
  const struct {
    const char* encoding;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + text},
      {"UTF-16 LE with a mark", "\xFF\xFE" + Utf16(text, true)},
      {"UTF-16 BE with a mark", "\xFE\xFF" + Utf16(text, false)},
  };
  for (const auto& c : cases) {
    const AnalysisOutcome outcome = RunAnalysis(store, c.bytes);
    EXPECT_EQ(outcome.accepted, reference.accepted) << c.encoding;
    EXPECT_EQ(outcome.findings, reference.findings) << c.encoding << ": found" << Describe(outcome.findings);
    EXPECT_EQ(outcome.rawText, reference.rawText) << c.encoding;
    EXPECT_EQ(outcome.report, reference.report) << c.encoding;
  }
  // A cut-off sequence after the mark is one unknown character.
  const AnalysisOutcome broken = RunAnalysis(store, "\xEF\xBB\xBF" + Join(SampleWith(2,
                                                                                     "00 00 \xE3\x81"
                                                                                     "0 F7 78 7E 60 93 90 B0")));
  ASSERT_EQ(broken.findings.size(), 1u) << Describe(broken.findings);
  EXPECT_EQ(start(broken.findings[0],
                  "d:2:7: warning: 「\xEF\xBF\xBD"
                  "0」"),
            "d:2:7: warning: 「\xEF\xBF\xBD"
            "0」");
}

// The quick test for a line of ten numbers agrees with the plain rule for
// every byte at every place of such a line.
TEST(Findings, UsualLineTestAgreesWithThePlainRule) {
  // A line of ten numbers is exactly 29 characters. Indices 2, 5, …, 26 (i % 3 == 2) must be a
  // blank, and every other index a hex digit in either case.
  auto plain = [](std::string_view line) {
    if (line.size() != 29) return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
      if (i % 3 == 2 ? c != ' ' : !hex) return false;
    }
    return true;
  };
  // Each of the 29 places is set to each of the 256 byte values, giving 7424 lines on which both
  // tests must agree. The ASSERT stops at the first disagreement and names the byte and place.
  const std::string usual = "9C 03 6a 0B 01 5f 00 01 00 ff";
  ASSERT_TRUE(IsUsualDumpLine(usual));
  for (std::size_t i = 0; i < usual.size(); ++i) {
    for (int b = 0; b < 256; ++b) {
      std::string line = usual;
      line[i] = static_cast<char>(b);
      ASSERT_EQ(IsUsualDumpLine(line), plain(line)) << "byte " << b << " at " << i;
    }
  }
  // These lines have 30, 28 and 30 characters; the last keeps its CR. All fail the length rule, so
  // none counts as usual.
  for (const std::string& line : {usual + " ", usual.substr(0, 28), std::string("9C 03 63 08 01 5B 00 01 00 00\r")})
    EXPECT_FALSE(IsUsualDumpLine(line)) << line;
}

// Column 0 leaves the column out of the printed line, as the second expectation shows.
TEST(Findings, CompilerStyleLines) {
  EXPECT_EQ(FindingLine("a/dump.txt", {1, 3, E, "3文字目が空白ではありません"}),
            "a/dump.txt:1:3: error: 3文字目が空白ではありません");
  EXPECT_EQ(FindingLine("dump.txt", {7, 0, W, "空行です"}), "dump.txt:7: warning: 空行です");
}

}  // namespace
}  // namespace murelka
