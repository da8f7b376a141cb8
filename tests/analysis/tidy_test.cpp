// A capture of a dump's numbers in another layout, tidied into the dump.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/tidy.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Join;
using testing::kSampleLines;

std::string SampleFile() {
  std::ifstream in(MURELKA_SOURCE_DIR "/samples/sample2.txt", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The sample's numbers, `perLine` a line, joined with `separator`.
std::string Capture(int perLine, const std::string& separator, const std::string& end) {
  std::string numbers = Join(kSampleLines, " "), out;
  std::istringstream in(numbers);
  std::string number;
  for (int i = 0; in >> number; ++i) out += (i % perLine == 0 ? (i > 0 ? end : "") : separator) + number;
  return out + end;
}

TEST(Tidy, CapturesTidyToTheSampleBytes) {
  const std::string sample = SampleFile();
  ASSERT_EQ(sample, Join(kSampleLines));
  std::string lower = Capture(10, ",", "\n");
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const struct {
    const char* name;
    std::string capture;
    int skipped;  // lines skipped with a warning
  } cases[] = {
      {"sixteen a line with a date line", "2026/12/13 08:00 UTC\r\n" + Capture(16, " ", "\r\n"), 1},
      {"tabs, LF, a heading and a call sign", "FO-29 telemetry\nJA1XYZ\n" + Capture(7, "\t", "\n"), 2},
      {"lower case with commas and a byte order mark", "\xEF\xBB\xBF" + lower, 0},
      {"blank lines between frames, two blanks", Join({Capture(30, "  ", "\r\n"), ""}, "\r\n\r\n"), 0},
      {"the sample itself", sample, 0},
  };
  for (const auto& c : cases) {
    const TidyOutcome tidy = TidyDump(c.capture);
    EXPECT_TRUE(tidy.ok) << c.name;
    EXPECT_EQ(tidy.dump, sample) << c.name;
    EXPECT_EQ(static_cast<int>(tidy.findings.size()), c.skipped) << c.name;
    for (const Finding& f : tidy.findings) EXPECT_EQ(f.severity, Severity::Warning) << c.name;
  }
  const TidyOutcome dated = TidyDump("2026/12/13 08:00 UTC\r\n" + Capture(16, " ", "\r\n"));
  ASSERT_EQ(dated.findings.size(), 1u);
  EXPECT_EQ(FindingLine("cap", dated.findings[0]),
            "cap:1: warning: 数のない行を飛ばしました（「2026/12/13 08:00 UTC」）");
}

// A number lost in copying no longer passes silently: with a "73" sign-off as
// the last line, dropping any one of frame 2's numbers either makes the capture
// refused or warns at the line that lost it; the sign-off alone is a note.
TEST(Tidy, SaysWhereTheLayoutIsIrregularAndSkipsASignOff) {
  const std::string sample = SampleFile();
  for (const std::string& before : {std::string(), std::string("\r\n")}) {
    const TidyOutcome signedOff = TidyDump(Capture(10, " ", "\r\n") + before + "73\r\n");
    EXPECT_TRUE(signedOff.ok);
    EXPECT_EQ(signedOff.dump, sample);
    ASSERT_EQ(signedOff.findings.size(), 1u);
    EXPECT_EQ(FindingLine("cap", signedOff.findings[0]),
              "cap:" + std::to_string(before.empty() ? 13 : 14) +
                  ": warning: データの後の短い行を飛ばしました（「73」：データではないとみなします）");
  }
  for (int dropped = 60; dropped < 120; ++dropped) {
    const int line = dropped / 10 + 1;
    std::string capture = Capture(10, " ", "\r\n");
    // Each line is 31 bytes; the number goes with the blank after it (the
    // last of a line with the blank before it).
    const std::size_t at = static_cast<std::size_t>((line - 1) * 31 + (dropped % 10) * 3);
    capture.erase(dropped % 10 == 9 ? at - 1 : at, 3);
    const TidyOutcome tidy = TidyDump(capture + "73\r\n");
    const bool warned = std::any_of(tidy.findings.begin(), tidy.findings.end(), [&](const Finding& f) {
      return f.line == line && f.severity == Severity::Warning && f.text.starts_with("数が9個です（前後の行は10個");
    });
    EXPECT_TRUE(warned) << "number " << dropped + 1 << " dropped";
  }
  // A line with one number more, and a long block whose last line is short:
  // only the irregular line is named.
  const TidyOutcome longer = TidyDump(Capture(10, " ", "\r\n").insert(0, "9C "));
  ASSERT_FALSE(longer.findings.empty());
  EXPECT_EQ(FindingLine("cap", longer.findings[0]),
            "cap:1: warning: 数が11個です（前後の行は10個：数が抜けたか増えたかもしれません）");
  const TidyOutcome sixteen = TidyDump(Capture(16, " ", "\r\n"));
  EXPECT_TRUE(sixteen.ok && sixteen.findings.empty());
}

TEST(Tidy, RefusesWhatItCannotTidyAndSaysWhere) {
  std::string evenEven = Capture(10, " ", "\r\n");
  evenEven.replace(evenEven.find("D5"), 2, "D4");  // frame 1 then begins both halves with an even byte
  const struct {
    const char* name;
    std::string capture;
    int line, column;
    const char* text;
  } cases[] = {
      {"a token that is not two hexadecimal digits", "9C 03 G7 08\r\n" + Capture(10, " ", "\r\n"), 1, 7,
       "「G7」は2桁の16進数ではありません（整形できません）"},
      {"a one-digit number", Capture(10, " ", "\r\n") + "DE 5\r\n", 13, 4, "「5」は2桁の16進数ではありません"},
      {"numbers that do not make whole frames", Capture(10, " ", "\r\n") + "9C 03\r\n", 13, 1,
       "ここからの2個の数は1データ（60個）になりません（数は全部で122個）"},
      {"a frame the check rejects", evenEven, 1, 1, "整形しても解析できません：データ1の1行目と4行目がどちらも偶数"},
      {"no number at all", "Dear friend,\r\nthis is a letter.\r\n", 1, 0, "2桁の16進数が1つもありません"},
  };
  for (const auto& c : cases) {
    const TidyOutcome tidy = TidyDump(c.capture);
    EXPECT_FALSE(tidy.ok) << c.name;
    EXPECT_TRUE(tidy.dump.empty()) << c.name;
    const auto error = std::find_if(tidy.findings.begin(), tidy.findings.end(),
                                    [](const Finding& f) { return f.severity == Severity::Error; });
    ASSERT_NE(error, tidy.findings.end()) << c.name;
    EXPECT_EQ(error->line, c.line) << c.name;
    EXPECT_EQ(error->column, c.column) << c.name;
    EXPECT_NE(error->text.find(c.text), std::string::npos) << c.name << ": " << error->text;
  }
}

}  // namespace
}  // namespace murelka
