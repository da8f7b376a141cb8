/*
 * Converts between code page 932 bytes and Unicode code points by binary search in key-sorted pair
 * tables: decoding tries a two-byte pair before a single byte, and encoding looks a code point up
 * in a reverse table.
 */
#include <algorithm>

#include "analysis/cp932_table.h"

namespace murelka {

namespace {

// The value under `key` in a table sorted by its keys; false when it is not there.
bool Find(const Cp932Pair* table, std::size_t count, std::uint16_t key, std::uint16_t& value) {
  const Cp932Pair* end = table + count;
  // lower_bound needs each table sorted ascending by key.
  const Cp932Pair* at =
      std::lower_bound(table, end, key, [](const Cp932Pair& p, std::uint16_t k) { return p.key < k; });
  if (at == end || at->key != key) return false;
  value = at->value;
  return true;
}

}  // namespace

Cp932Character DecodeCp932(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) return {first, 1};
  std::uint16_t code = 0;
  if (bytes.size() >= 2) {
    const auto pair = static_cast<std::uint16_t>((first << 8) | static_cast<unsigned char>(bytes[1]));
    // Bytes 0x81 0x40 form the key 0x8140.
    if (Find(kCp932Double, kCp932DoubleCount, pair, code)) return {code, 2};
  }
  if (Find(kCp932Single, kCp932SingleCount, first, code)) return {code, 1};
  // Neither table knows the bytes: a default-built result.
  return {};
}

std::uint16_t EncodeCp932(std::uint32_t code) {
  if (code < 0x80) return static_cast<std::uint16_t>(code);
  std::uint16_t bytes = 0;
  // Keys are 16 bits, so codes from 0x10000 give 0, as missing ones do.
  if (code >= 0x10000 || !Find(kCp932Reverse, kCp932ReverseCount, static_cast<std::uint16_t>(code), bytes)) return 0;
  return bytes;
}

}  // namespace murelka
