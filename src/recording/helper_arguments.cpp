/*
 * Turns a helper's raw argv into strings, decoding each --path-hex value back into "--" plus the
 * name's bytes, and optionally taking --progress out. PathHex is the encoding the caller uses, so
 * a name crosses a text-only channel byte for byte.
 */
#include "recording/helper_arguments.h"

#include <string_view>

namespace murelka {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

HelperArguments ReadHelperArguments(int argc, char** argv, bool takeProgress) {
  HelperArguments read;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // i > 0 means argv[0] is never read as an option.
    if (i > 0 && arg == "--path-hex") {
      const std::string_view hex = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
      std::string path;
      for (std::size_t j = 0; j + 1 < hex.size(); j += 2) {
        const int high = HexValue(hex[j]), low = HexValue(hex[j + 1]);
        if (high < 0 || low < 0) break;
        path += static_cast<char>(high * 16 + low);
      }
      // Decoding stops at the first bad digit, and the size check catches that: "6162" gives "ab",
      // while "6g" or the odd-length "616" is rejected.
      if (hex.empty() || hex.size() % 2 != 0 || path.size() * 2 != hex.size()) {
        read.problem = "--path-hex: not a name in hexadecimal";
        return read;
      }
      read.arguments.emplace_back("--");
      read.arguments.push_back(std::move(path));
    } else if (i > 0 && takeProgress && arg == "--progress") {
      read.progress = true;
    } else {
      read.arguments.emplace_back(arg);
    }
  }
  return read;
}

std::string PathHex(const std::string& path) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Taking bytes as unsigned makes 0x93 give "93", with the high nibble first.
  for (unsigned char c : path) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

}  // namespace murelka
