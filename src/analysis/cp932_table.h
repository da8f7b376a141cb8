// Code page 932 as the GNU C library's iconv converts it, as tables
// (cp932_table.cpp, made by scripts/windows/cp932-table), and the two
// conversions made with them. The Windows build converts with these; the
// Linux build's tests check them against iconv for every character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace murelka {

struct Cp932Pair {
  std::uint16_t key, value;
};
extern const Cp932Pair kCp932Single[];
extern const std::size_t kCp932SingleCount;
extern const Cp932Pair kCp932Double[];
extern const std::size_t kCp932DoubleCount;
extern const Cp932Pair kCp932Reverse[];
extern const std::size_t kCp932ReverseCount;

// The code point of the character at the start of `bytes` and how many bytes
// it takes (1 or 2); 0 bytes when the first byte begins no character.
struct Cp932Character {
  std::uint32_t code = 0;
  std::size_t bytes = 0;
};
Cp932Character DecodeCp932(std::string_view bytes);
// The bytes of code point `code` (below 0x10000) in code page 932: 0 when it
// has none; one byte below 0x100.
std::uint16_t EncodeCp932(std::uint32_t code);

}  // namespace murelka
