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
