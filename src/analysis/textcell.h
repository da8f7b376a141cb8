// Small text helpers shared by every stage: the store keeps numbers as text,
// and every reader takes "the number at the start of the text" when it needs one.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace murelka {

inline constexpr int kCellWidth = 8;  // every value cell holds exactly this many characters

// The decimal number at the start of `text`: leading blanks skipped, an optional
// sign, digits with an optional fraction; anything after it is ignored.
// 0 when the text is empty or does not begin with a number.
double NumericValue(std::string_view text);

// The number of a text of one to three decimal digits and nothing else (the
// usual byte cell); false for any other text.
inline bool SmallDecimal(std::string_view text, unsigned& value) {
  const std::size_t n = text.size();
  if (n == 0 || n > 3) return false;
  unsigned v = 0;
  for (char c : text) {
    const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
    if (digit > 9) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

// NumericValue, with the usual byte cell read inline.
inline double CellValue(std::string_view text) {
  unsigned value;
  return SmallDecimal(text, value) ? value : NumericValue(text);
}

// The whole text as a number, blanks before and after allowed; nothing when any
// other character stands beside the number (or there is no number at all).
std::optional<double> StrictNumber(std::string_view text);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// "#####0.0": at least one integer digit, exactly one decimal, a leading minus for
// negative values, halves away from zero judged on the value taken to 15
// significant digits. A value that rounds to zero is written "0.0".
std::string FormatValue(double value);

// Sets a cell to the 8 characters at `text`: while the cell already holds 8
// characters, a single 8-byte store into its own storage.
inline void SetFullCellText(std::string& cell, const char* text) {
  if (cell.size() != kCellWidth) cell.resize(kCellWidth);
  std::memcpy(cell.data(), text, kCellWidth);
}

// FormatValue's text right-justified in a value cell of 8 characters, written
// into `cell` (which keeps its storage).
void FormatCell(double value, std::string& cell);

// Number of characters (code points) in a UTF-8 text.
std::size_t CharCount(std::string_view utf8);

// The text padded with blanks on the left (right-justified) or on the right
// (left-justified) to `width` characters; a longer text keeps its first `width`.
std::string RightJustify(std::string_view utf8, int width = kCellWidth);
std::string LeftJustify(std::string_view utf8, int width = kCellWidth);

// The first `count` characters starting at character `start` (0-based) of a UTF-8 text.
std::string_view CharSlice(std::string_view utf8, std::size_t start, std::size_t count);

// The text without the blanks on both sides.
std::string_view TrimBlanks(std::string_view text);

}  // namespace murelka
