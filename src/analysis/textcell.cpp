#include "analysis/textcell.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace murelka {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a number at the start of `text` (no blanks skipped). Returns the number
// of characters used, 0 when no digit was found.
std::size_t ParseNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t mantissa = 0;
  int significant = 0;  // digits held in mantissa
  int scale = 0;        // value = mantissa * 10^scale
  bool anyDigit = false;
  bool exact = true;
  auto take = [&](char c, bool fraction) {
    anyDigit = true;
    if (significant < 18) {
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      if (mantissa != 0) ++significant;
      if (fraction) --scale;
    } else {
      exact = false;
      if (!fraction) ++scale;
    }
  };
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) take(text[i++], false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) take(text[i++], true);
  }
  if (!anyDigit) return 0;
  if (exact && significant <= 15 && scale >= -18) {
    // Both factors exact, so one correctly rounded operation gives the nearest double.
    double m = static_cast<double>(mantissa);
    value = scale < 0 ? m / kPow10[-scale] : m * kPow10[scale];
  } else {
    const std::string digits(text.substr(start, i - start));
    value = std::strtod(digits.c_str(), nullptr);
  }
  if (negative) value = -value;
  return i;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value in tenths, rounded halves away from zero, judged on its decimal text
// of 15 significant digits (a double that lies a hair below x.x5 rounds up).
double RoundTenthsBy15Digits(double value) {
  // d.dddddddddddddde±XX: the same digits as printf's "%.14e", without its cost.
  char text[40];
  const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 14);
  *written.ptr = '\0';
  char digits[15];
  digits[0] = text[0];
  for (int i = 0; i < 14; ++i) digits[i + 1] = text[i + 2];
  const int exponent = std::atoi(text + 17);
  // Digits 0 .. exponent+1 make the whole tenths; the next one decides the rounding.
  const int kept = exponent + 2;
  double tenths = 0;
  for (int i = 0; i < kept && i < 15; ++i) tenths = tenths * 10 + (digits[i] - '0');
  for (int i = 15; i < kept; ++i) tenths *= 10;
  if (kept >= 0 && kept < 15 && digits[kept] >= '5') tenths += 1;
  return value < 0 ? -tenths : tenths;
}

}  // namespace

double NumericValue(std::string_view text) {
  if (unsigned byte; SmallDecimal(text, byte)) return byte;  // the usual cell
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  double value = 0;
  if (ParseNumber(text.substr(i), value) == 0) return 0;
  return value;
}

std::optional<double> StrictNumber(std::string_view text) {
  text = TrimBlanks(text);
  double value = 0;
  if (text.empty() || ParseNumber(text, value) != text.size()) return std::nullopt;
  return value;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

namespace {

// Writes "#####0.0" of `value` right-aligned so that it ends at `end`; returns
// where it begins.
char* FormatTenths(double value, char* end) {
  // Tenths, halves away from zero. Where the value lies within a hair of a half,
  // decide on its 15 significant digits, as a person reading the number would.
  const double tenths = value * 10.0;
  double rounded;
  if (std::fabs(tenths) < 9.0e15) {
    const auto whole = static_cast<std::int64_t>(tenths);  // toward zero
    const double frac = std::fabs(tenths - static_cast<double>(whole));
    if (std::fabs(frac - 0.5) < 1e-6)
      rounded = RoundTenthsBy15Digits(value);
    else
      rounded = static_cast<double>(frac > 0.5 ? whole + (tenths < 0 ? -1 : 1) : whole);
  } else {
    rounded = std::round(tenths);
  }
  char* p = end;
  const bool negative = rounded < 0;
  const double magnitude = std::fabs(rounded);
  if (magnitude < 1.8e19) {
    auto digits = static_cast<std::uint64_t>(magnitude);
    *--p = static_cast<char>('0' + digits % 10);
    *--p = '.';
    digits /= 10;
    do {
      *--p = static_cast<char>('0' + digits % 10);
      digits /= 10;
    } while (digits != 0);
  } else {  // beyond every value the program makes; written plainly all the same
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%.1f", magnitude / 10.0);
    p -= n;
    std::memcpy(p, text, static_cast<std::size_t>(n));
  }
  if (negative) *--p = '-';  // a value that rounds to zero has no sign
  return p;
}

}  // namespace

std::string FormatValue(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  char buf[420];
  char* end = buf + sizeof buf;
  char* begin = FormatTenths(value, end);
  return std::string(begin, end);
}

void FormatCell(double value, std::string& cell) {
  if (!std::isfinite(value)) {
    cell = RightJustify(FormatValue(value));
    return;
  }
  char buf[420];
  char* end = buf + sizeof buf;
  std::memset(end - kCellWidth, ' ', kCellWidth);  // the blanks before a shorter text
  const char* begin = FormatTenths(value, end);
  // A longer text keeps its first 8 characters.
  SetFullCellText(cell, end - begin >= kCellWidth ? begin : end - kCellWidth);
}

std::size_t CharCount(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string_view CharSlice(std::string_view utf8, std::size_t start, std::size_t count) {
  std::size_t i = 0, chars = 0;
  auto advance = [&] {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  };
  while (i < utf8.size() && chars < start) advance(), ++chars;
  const std::size_t from = i;
  chars = 0;
  while (i < utf8.size() && chars < count) advance(), ++chars;
  return utf8.substr(from, i - from);
}

std::string RightJustify(std::string_view utf8, int width) {
  const std::size_t n = CharCount(utf8);
  if (n >= static_cast<std::size_t>(width)) return std::string(CharSlice(utf8, 0, width));
  std::string out(width - n, ' ');
  out.append(utf8);
  return out;
}

std::string LeftJustify(std::string_view utf8, int width) {
  const std::size_t n = CharCount(utf8);
  if (n >= static_cast<std::size_t>(width)) return std::string(CharSlice(utf8, 0, width));
  std::string out(utf8);
  out.append(width - n, ' ');
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace murelka
