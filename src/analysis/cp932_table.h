// Code page 932 in both directions, as tables (see cp932_table.cpp).
#pragma once

#include <cstdint>

namespace murelka::cp932 {

// The character of a lead byte (81-9F, E0-FC) and a trail byte (40-FF); 0 for none.
extern const std::uint16_t kDoubleByte[60][192];
// The code page 932 bytes of U+0080 to U+FFFF: kPages[kPageOf[code >> 8]][code & 0xFF],
// one byte below 0x100, else lead * 256 + trail; 0 when the code page lacks it.
extern const std::uint8_t kPageOf[256];
extern const std::uint16_t kPages[][256];

inline bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The character of one byte (below 0x80, or half-width katakana A1-DF) or of
// a lead and a trail byte; 0 when they are none.
inline std::uint32_t Decode(unsigned char lead) {
  if (lead < 0x80) return lead;
  return lead >= 0xA1 && lead <= 0xDF ? 0xFF61U + (lead - 0xA1U) : 0;
}
inline std::uint32_t Decode(unsigned char lead, unsigned char trail) {
  if (!IsLeadByte(lead) || trail < 0x40) return 0;
  return kDoubleByte[lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31][trail - 0x40];
}

// The bytes of a character (see kPages); 0 when the code page lacks it.
inline std::uint16_t Encode(std::uint32_t code) {
  if (code < 0x80) return static_cast<std::uint16_t>(code);
  if (code > 0xFFFF) return 0;
  return kPages[kPageOf[code >> 8]][code & 0xFF];
}

}  // namespace murelka::cp932
