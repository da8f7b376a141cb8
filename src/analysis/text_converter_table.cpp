// TextConverter without iconv: code page 932 through murelka's table (made
// from the GNU C library's iconv), UTF-8 and UTF-16 by hand, each refusing
// what iconv refuses, so that the Windows build's bytes are the Linux build's.
#include <cstdint>
#include <cstring>

#include "analysis/cp932_table.h"
#include "analysis/text_converter.h"

namespace murelka {

namespace {

enum Kind { kUtf8FromCp932 = 1, kUtf8FromUtf16Le, kUtf8FromUtf16Be, kUtf8FromUtf8, kCp932FromUtf8 };

// A whole, shortest, non-surrogate UTF-8 sequence at the start of `in` (up to
// 0x7FFFFFFF, as iconv reads UTF-8): its code point and length; length 0
// when there is none.
std::size_t DecodeUtf8(std::string_view in, std::uint32_t& code) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
  const unsigned char lead = b(0);
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else if ((lead & 0xFC) == 0xF8) {  // the old five- and six-byte forms, which iconv still takes
    length = 5, code = lead & 0x03, min = 0x200000;
  } else if ((lead & 0xFE) == 0xFC) {
    length = 6, code = lead & 0x01, min = 0x4000000;
  } else {
    return 0;
  }
  if (in.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b(i) & 0x3F);
  }
  if (code < min || (code >= 0xD800 && code < 0xE000)) return 0;
  return length;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A UTF-16 character (one unit, or a surrogate pair) at the start of `in`.
std::size_t DecodeUtf16(std::string_view in, bool little, std::uint32_t& code) {
  const auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(in[i]), b = static_cast<unsigned char>(in[i + 1]);
    return little ? (b << 8 | a) : (a << 8 | b);
  };
  if (in.size() < 2) return 0;
  const std::uint32_t first = unit(0);
  if (first < 0xD800 || first >= 0xE000) {
    code = first;
    return 2;
  }
  if (first >= 0xDC00 || in.size() < 4) return 0;
  const std::uint32_t second = unit(2);
  if (second < 0xDC00 || second >= 0xE000) return 0;
  code = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  return 4;
}

int KindOf(const char* to, const char* from) {
  const auto is = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
  if (is(to, "UTF-8") && is(from, "CP932")) return kUtf8FromCp932;
  if (is(to, "UTF-8") && is(from, "UTF-16LE")) return kUtf8FromUtf16Le;
  if (is(to, "UTF-8") && is(from, "UTF-16BE")) return kUtf8FromUtf16Be;
  if (is(to, "UTF-8") && is(from, "UTF-8")) return kUtf8FromUtf8;
  if (is(to, "CP932") && is(from, "UTF-8")) return kCp932FromUtf8;
  return 0;
}

}  // namespace

TextConverter::TextConverter(const char* to, const char* from) : state_(nullptr), kind_(KindOf(to, from)) {}

TextConverter::~TextConverter() = default;

std::string TextConverter::Run(std::string_view in, std::string_view replacement, bool utf8Input,
                               std::size_t unitBytes) {
  if (kind_ == 0) return std::string(in);
  std::string out;
  out.reserve(in.size() * 2);
  std::size_t i = 0;
  while (i < in.size()) {
    const std::string_view rest = in.substr(i);
    std::uint32_t code = 0;
    std::size_t length = 0;
    switch (kind_) {
      case kUtf8FromCp932: {
        const Cp932Character c = DecodeCp932(rest);
        code = c.code, length = c.bytes;
        break;
      }
      case kUtf8FromUtf16Le:
      case kUtf8FromUtf16Be: length = DecodeUtf16(rest, kind_ == kUtf8FromUtf16Le, code); break;
      default: length = DecodeUtf8(rest, code);
    }
    if (length > 0 && kind_ == kCp932FromUtf8) {
      const std::uint16_t bytes = code < 0x10000 ? EncodeCp932(code) : 0;
      if (bytes != 0 || code == 0) {
        if (bytes > 0xFF) out += static_cast<char>(bytes >> 8);
        out += static_cast<char>(bytes & 0xFF);
        i += length;
        continue;
      }
      length = 0;  // a character code page 932 does not hold
    }
    if (length > 0 && kind_ == kUtf8FromUtf8) {
      out.append(rest.substr(0, length));  // checked, and kept as it is
      i += length;
      continue;
    }
    if (length > 0) {
      AppendUtf8(out, code);
      i += length;
      continue;
    }
    // An invalid or cut-off sequence, or a character the target lacks: one unit replaced.
    std::size_t skip = std::min(unitBytes, rest.size());
    if (utf8Input) {
      while (skip < rest.size() && (static_cast<unsigned char>(rest[skip]) & 0xC0) == 0x80) ++skip;
    }
    out += replacement;
    i += skip;
  }
  return out;
}

}  // namespace murelka
