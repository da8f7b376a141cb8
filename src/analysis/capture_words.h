#pragma once
// The words of a line of a hand-made capture (a CW copy, a dump in another
// layout): runs of characters between blanks, tabs and commas, each with the
// character position it starts at.

#include <string_view>
#include <vector>

namespace murelka {

inline bool IsWordSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

inline bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A word of exactly two hexadecimal digits: one byte as written.
inline bool IsHexPair(std::string_view word) { return word.size() == 2 && IsHexDigit(word[0]) && IsHexDigit(word[1]); }

struct CaptureWord {
  std::string_view text;
  int column;  // character position from 1 (a UTF-8 character counts once)
};

inline std::vector<CaptureWord> CaptureWords(std::string_view line) {
  std::vector<CaptureWord> words;
  int column = 0;  // characters before position i
  for (std::size_t i = 0; i < line.size();) {
    if (IsWordSeparator(line[i])) {
      ++i, ++column;
      continue;
    }
    const std::size_t start = i;
    const int startColumn = column + 1;
    while (i < line.size() && !IsWordSeparator(line[i])) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
      ++i;
    }
    words.push_back({line.substr(start, i - start), startColumn});
  }
  return words;
}

}  // namespace murelka
