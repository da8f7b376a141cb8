#include "analysis/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>
#include <iconv.h>

namespace murelka {

bool IsAsciiText(std::string_view bytes) {
  // Eight bytes at a time: any high bit among them is a byte of 0x80 or more.
  std::size_t i = 0;
  std::uint64_t high = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    high |= word;
  }
  for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

namespace {

// One converter per direction, opened on first use and kept for the run.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; each input unit that cannot be converted is skipped and
  // `replacement` written in its place (`unit` tells how many bytes to skip).
  std::string Run(std::string_view in, std::string_view replacement, bool utf8Input, std::size_t unitBytes = 1) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    out.resize(in.size() * 2 + 16);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t used = 0;
    while (srcLeft > 0) {
      char* dst = out.data() + used;
      std::size_t dstLeft = out.size() - used;
      const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      used = out.size() - dstLeft;
      if (r != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      // EILSEQ or EINVAL: an invalid or cut-off sequence. Replace one unit.
      std::size_t skip = std::min(unitBytes, srcLeft);
      if (utf8Input) {
        while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
      }
      src += skip;
      srcLeft -= skip;
      if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
      out.replace(used, replacement.size(), replacement);
      used += replacement.size();
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
  if (IsAsciiText(bytes)) return std::string(bytes);  // the same characters in both
  static Converter converter("UTF-8", "CP932");
  return converter.Run(bytes, "\xEF\xBF\xBD", false);
}

std::string_view Utf16AsUtf8(std::string_view bytes, std::string& storage) {
  const bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
  if (!little && !big) return bytes;
  static Converter fromLittle("UTF-8", "UTF-16LE"), fromBig("UTF-8", "UTF-16BE");
  bytes.remove_prefix(2);
  storage = "\xEF\xBB\xBF" + (little ? fromLittle : fromBig).Run(bytes, "\xEF\xBF\xBD", false, 2);
  return storage;
}

std::string DumpText(std::string_view bytes) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  const bool utf8 = bytes.starts_with(kUtf8Mark);
  if (utf8) bytes.remove_prefix(kUtf8Mark.size());
  if (IsAsciiText(bytes)) return std::string(bytes);
  if (!utf8) return Cp932ToUtf8(bytes);
  static Converter checked("UTF-8", "UTF-8");  // each byte that is not UTF-8 becomes U+FFFD
  return checked.Run(bytes, "\xEF\xBF\xBD", true);
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAsciiText(utf8)) return std::string(utf8);
  static Converter converter("CP932", "UTF-8");
  // A report repeats a few dozen characters many times: ask the converter once
  // per character and keep its answer for the run (bit 31: known; bits 16-17:
  // how many bytes; low 16 bits: the bytes).
  static std::vector<std::uint32_t> known(0x10000, 0);
  // No character grows: code page 932 takes at most two bytes for a character
  // that UTF-8 writes in two or more, and one '?' for each unit it cannot hold.
  std::string out(utf8.size(), '\0');
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out[used++] = static_cast<char>(lead);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80 && next - i < 4) ++next;
    const std::string_view character = utf8.substr(i, next - i);
    i = next;
    std::uint32_t* slot = nullptr;
    if (character.size() == 3 && (lead & 0xF0) == 0xE0) {  // the whole basic plane but ASCII
      const std::uint32_t code = ((lead & 0x0FU) << 12) | ((character[1] & 0x3FU) << 6) | (character[2] & 0x3FU);
      slot = &known[code];
    } else if (character.size() == 2 && (lead & 0xE0) == 0xC0) {
      slot = &known[((lead & 0x1FU) << 6) | (character[1] & 0x3FU)];
    }
    if (slot && (*slot & 0x80000000U)) {
      const std::uint32_t bytes = *slot;
      if (((bytes >> 16) & 3U) == 2) out[used++] = static_cast<char>((bytes >> 8) & 0xFF);
      out[used++] = static_cast<char>(bytes & 0xFF);
      continue;
    }
    const std::string converted = converter.Run(character, "?", true);
    if (out.size() - used < converted.size()) out.resize(out.size() + converted.size());  // never, by the above
    out.replace(used, converted.size(), converted);
    used += converted.size();
    if (slot && converted.size() <= 2 && !converted.empty()) {
      std::uint32_t bytes = 0x80000000U | (static_cast<std::uint32_t>(converted.size()) << 16);
      for (unsigned char c : converted) bytes = (bytes & 0xFFFF0000U) | ((bytes & 0xFFU) << 8) | c;
      *slot = bytes;
    }
  }
  out.resize(used);
  return out;
}

std::string SavedText(std::string utf8, bool keepUtf8) {
  utf8.append("\r\n");
  return keepUtf8 ? utf8 : Utf8ToCp932(utf8);
}

namespace {
bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const int extra = b < 0x80                          ? 0
                      : (b & 0xE0) == 0xC0 && b >= 0xC2 ? 1
                      : (b & 0xF0) == 0xE0              ? 2
                      : (b & 0xF8) == 0xF0 && b <= 0xF4 ? 3
                                                        : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) return false;
    std::uint32_t code = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = code << 6 | (c & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}
}  // namespace

namespace {
// One part of a path (no '/': that byte is never part of a character in
// these encodings).
std::string PartAsUtf8(std::string_view bytes) {
  // UTF-8 with a C1 control character (U+0080 to U+009F: C2 80 to C2 9F) in
  // it is more likely another encoding.
  bool control = false;
  for (std::size_t i = bytes.find('\xC2'); i != std::string_view::npos; i = bytes.find('\xC2', i + 1))
    control = control || (i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) < 0xA0);
  if (!control && IsUtf8(bytes)) return std::string(bytes);
  std::string text = Cp932ToUtf8(bytes);
  if (Utf8ToCp932(text) == bytes) return text;
  text.clear();
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text.push_back(c);
    } else {
      text.push_back(static_cast<char>(0xC0 | b >> 6));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}
}  // namespace

std::string NameAsUtf8(std::string_view bytes) {
  std::string text;
  for (std::size_t start = 0;;) {
    const std::size_t slash = bytes.find('/', start);
    text += PartAsUtf8(bytes.substr(start, slash - start));
    if (slash == std::string_view::npos) return text;
    text.push_back('/');
    start = slash + 1;
  }
}

}  // namespace murelka
