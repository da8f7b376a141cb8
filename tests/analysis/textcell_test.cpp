/*
 * Tests the text cell helpers used by the report. NumericValue reads a leading number or gives 0,
 * while StrictNumber takes only a whole-text number. The rounding functions are checked against
 * fixed cases, and FormatValue is also checked against a slow decimal reference over every
 * calibration and raw byte the report uses. The last test covers fixed-width justification and
 * slicing, counted in characters.
 */
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "analysis/textcell.h"

namespace murelka {
namespace {

TEST(NumericValue, TakesTheNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"156", 156},
      {"  1235.3", 1235.3},
      {"  -118.4", -118.4},
      {"0       ", 0},
      {"10000000", 1e7},
      {"213     ", 213},
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {".5", 0.5},
      {"1 2", 1},
      {"+7", 7},
      {"5.", 5},
      {"125000.0", 125000.0},
  };
  // Leading blanks are skipped and anything after the number is ignored, so "12abc" gives 12 and
  // "1 2" gives 1. Text with no number, such as "-", gives 0.
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << "text '" << c.text << "'";
}

TEST(StrictNumber, WholeTextOrNothing) {
  EXPECT_EQ(StrictNumber("    15.8"), 15.8);
  EXPECT_EQ(StrictNumber("0       "), 0.0);
  // Trailing blanks are allowed but trailing letters are not. Blank-only text and a lone sign give
  // no value.
  EXPECT_FALSE(StrictNumber("12abc"));
  EXPECT_FALSE(StrictNumber("        "));
  EXPECT_FALSE(StrictNumber("-"));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}, {0.4999, 0}};
  // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.6 gives 3.
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

TEST(FormatValue, OneDecimalHalvesAwayFromZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.0"},
      {-0.0, "0.0"},
      {0.04, "0.0"},
      {-0.04, "0.0"},
      {0.05, "0.1"},
      {0.15, "0.2"},
      {0.25, "0.3"},
      {1.45, "1.5"},
      {-0.05, "-0.1"},
      {-1.45, "-1.5"},
      {2.675, "2.7"},
      {1235.304, "1235.3"},
      {-118.4, "-118.4"},
      {125000.0, "125000.0"},
      {32767.5, "32767.5"},
      {1e6 + 0.05, "1000000.1"},
      {5.9499999999, "5.9"},
      {-2000, "-2000.0"},
  };
  // A negative value that rounds to zero prints without a sign. 5.9499999999 is just below a half,
  // so it gives 5.9.
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value), c.text) << c.value;
}

// The same rounding done the slow way: the value's 15 significant digits as a
// decimal string, rounded to tenths on the digits.
std::string ReferenceFormat(double value) {
  char buf[64];
  // The precision asks for 15 significant digits: 1235.304 has floor(log10) 3, so 11 decimals are
  // printed. The 1e-300 keeps log10 finite at zero.
  std::snprintf(buf, sizeof buf, "%.*f", 15 - 1 - static_cast<int>(std::floor(std::log10(std::fabs(value) + 1e-300))),
                std::fabs(value));
  std::string digits(buf);
  const std::size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : digits.substr(dot + 1);
  // Appending "00" guarantees two fraction digits even when the string has no point.
  frac += "00";
  // The first fraction digit gives tenths, and a second digit of 5 or more rounds the magnitude
  // up. 1.45 prints as 1.45000000000000, so 14 becomes 15, giving "1.5".
  long long tenths = std::stoll(whole) * 10 + (frac[0] - '0');
  if (frac[1] >= '5') ++tenths;
  // Zero tenths return unsigned, matching FormatValue(-0.04) == "0.0".
  if (tenths == 0) return "0.0";
  std::string out = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  return value < 0 ? "-" + out : out;
}

TEST(FormatValue, AgreesWithDecimalRoundingOverEveryChannelAndRawValue) {
  // Every calibration applied to every raw byte: the report's whole range.
  const double scales[][2] = {{9.804, 0},         {19.6, -2000},       {0.10761, 0},  {0.04817, 0},
                              {0.09804, 0},       {0.02978, 0},        {-0.05956, 0}, {0.059881, 0},
                              {6.4997, -98.0863}, {-0.388375, 81.883}, {490.196, 0},  {2.26778, -283.67}};
  // Each pair is a multiplier and an offset: x = raw × multiplier + offset for all 256 raw bytes.
  for (const auto& s : scales)
    for (int v = 0; v < 256; ++v) {
      const double x = v * s[0] + s[1];
      ASSERT_EQ(FormatValue(x), ReferenceFormat(x)) << "scale " << s[0] << " raw " << v;
    }
  for (int v = 0; v < 256; ++v) {
    const double x = std::pow(10.0, (v * 0.04586 + 21.865) / 10.0);
    ASSERT_EQ(FormatValue(x), ReferenceFormat(x)) << "decibel raw " << v;
  }
  for (int tenths = -20000; tenths <= 20000; ++tenths) {
    // Steps of 0.01 from -200 to 200 give many values at or near .x5, where rounding is most
    // fragile.
    const double x = tenths / 100.0;  // many exact and near halves
    ASSERT_EQ(FormatValue(x), ReferenceFormat(x)) << x;
  }
}

TEST(Justify, CountsCharactersNotBytes) {
  EXPECT_EQ(RightJustify("1235.3"), "  1235.3");
  EXPECT_EQ(LeftJustify("213"), "213     ");
  // Padding counts characters, not bytes: the two-character text gets six blanks to reach eight.
  EXPECT_EQ(LeftJustify("あい"), "あい      ");
  EXPECT_EQ(CharCount(LeftJustify("あい")), 8u);
  EXPECT_EQ(RightJustify("123456789"), "12345678");  // a longer text keeps its first 8
  // CharSlice takes a start and a length in characters. A start past the end gives an empty
  // string.
  EXPECT_EQ(CharSlice("aあbい", 1, 2), "あb");
  EXPECT_EQ(CharSlice("ab", 5, 2), "");
}

}  // namespace
}  // namespace murelka
