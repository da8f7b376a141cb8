// The characters the beacon keys and their keying in units: '1' key-down,
// '0' key-up, from the first element's start to the last element's end
// (dot 1, dash 3, 1 between elements).
#pragma once

#include <string_view>

namespace murelka {

// A frame is "HI HI" and then groups of two hexadecimal digits.
inline constexpr std::string_view kBeaconHexDigits = "0123456789ABCDEF";
inline constexpr int kCharacterGapUnits = 3;
inline constexpr int kWordGapUnits = 7;

// "1010101" for 'H'; empty for a character the beacon never keys.
std::string_view KeyingUnits(char character);

}  // namespace murelka
