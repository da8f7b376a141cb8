// The test for a line in the dump's usual form, eight characters at a time:
// it runs on every line read, and a character at a time it made the analysis
// of a clean 20-frame dump 13 % slower (see docs/PERFORMANCE.md).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace murelka {

namespace usual_line {

constexpr std::uint64_t Each(unsigned char byte) { return 0x0101010101010101ULL * byte; }
constexpr std::uint64_t kHigh = Each(0x80);

// Per word of the 29 characters (the last word overlaps the third): the high
// bit of each byte where a hexadecimal digit belongs, and all bits of each
// byte where a blank belongs.
constexpr int kOffsets[4] = {0, 8, 16, 21};
constexpr std::uint64_t Places(int word, bool digits) {
  std::array<unsigned char, 8> bytes{};
  for (int i = 0; i < 8; ++i) {
    const bool digitPlace = (kOffsets[word] + i) % 3 != 2;
    bytes[i] = digits ? (digitPlace ? 0x80 : 0) : (digitPlace ? 0 : 0xFF);
  }
  return std::bit_cast<std::uint64_t>(bytes);
}
inline constexpr std::uint64_t kDigitPlaces[4] = {Places(0, true), Places(1, true), Places(2, true), Places(3, true)};
inline constexpr std::uint64_t kBlankPlaces[4] = {Places(0, false), Places(1, false), Places(2, false),
                                                  Places(3, false)};

inline std::uint64_t Word(const char* text) {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  return word;
}

}  // namespace usual_line

// Ten two-digit hexadecimal numbers with single blanks between them and
// nothing else: 29 characters.
inline bool IsUsualDumpLine(std::string_view line) {
  using namespace usual_line;
  if (line.size() != 29) return false;
  std::uint64_t wrong = 0, all = 0;
  for (int w = 0; w < 4; ++w) {
    const std::uint64_t x = Word(line.data() + kOffsets[w]);
    all |= x;
    wrong |= (x ^ Each(' ')) & kBlankPlaces[w];
    // With every byte below 0x80 no sum carries into the next byte: the high
    // bit of x + (0x80 - low) tells x >= low.
    const std::uint64_t folded = x | Each(0x20);  // A to F as a to f
    const std::uint64_t digit = (x + Each(0x80 - '0')) & ~(x + Each(0x80 - '9' - 1));
    const std::uint64_t letter = (folded + Each(0x80 - 'a')) & ~(folded + Each(0x80 - 'f' - 1));
    wrong |= ~(digit | letter) & kDigitPlaces[w];
  }
  return (wrong | (all & kHigh)) == 0;  // a byte of 0x80 or more is never right
}

}  // namespace murelka
