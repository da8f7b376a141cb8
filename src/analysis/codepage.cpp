#include "analysis/codepage.h"

#include "analysis/cp932_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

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
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}
}  // namespace

namespace {
// The character that UTF-8 bytes begin with, and its length; 0 as its length
// when they begin with no whole character (a stray continuation byte, an
// overlong form, a surrogate, past U+10FFFF, or cut off).
inline std::pair<std::uint32_t, std::size_t> FirstCharacter(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || length > utf8.size()) return {0, 0};
  std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(utf8[k]);
    if ((c & 0xC0) != 0x80) return {0, 0};
    code = code << 6 | (c & 0x3F);
  }
  if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
      (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
    return {0, 0};
  return {code, length};
}
}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
  if (IsAsciiText(bytes)) return std::string(bytes);  // the same characters in both
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::uint32_t code = cp932::Decode(lead);
    std::size_t length = 1;
    if (code == 0 && i + 1 < bytes.size() && cp932::IsLeadByte(lead)) {
      code = cp932::Decode(lead, static_cast<unsigned char>(bytes[i + 1]));
      length = 2;
    }
    if (code == 0) {  // not a character: one byte becomes U+FFFD, the next starts afresh
      code = 0xFFFD;
      length = 1;
    }
    AppendUtf8(out, code);
    i += length;
  }
  return out;
}

std::string_view Utf16AsUtf8(std::string_view bytes, std::string& storage) {
  const bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
  if (!little && !big) return bytes;
  bytes.remove_prefix(2);
  const auto unit = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    return little ? std::uint32_t{second} << 8 | first : std::uint32_t{first} << 8 | second;
  };
  storage = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes.size() - i < 2) {  // half a unit at the end
      AppendUtf8(storage, 0xFFFD);
      break;
    }
    const std::uint32_t code = unit(i);
    if (code < 0xD800 || code > 0xDFFF) {
      AppendUtf8(storage, code);
      i += 2;
    } else if (code <= 0xDBFF && bytes.size() - i >= 4 && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      AppendUtf8(storage, 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
      i += 4;
    } else {  // a surrogate without its other half: one unit becomes U+FFFD
      AppendUtf8(storage, 0xFFFD);
      i += 2;
    }
  }
  return storage;
}

std::string DumpText(std::string_view bytes) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  const bool utf8 = bytes.starts_with(kUtf8Mark);
  if (utf8) bytes.remove_prefix(kUtf8Mark.size());
  if (IsAsciiText(bytes)) return std::string(bytes);
  if (!utf8) return Cp932ToUtf8(bytes);
  // Each byte that begins no character becomes U+FFFD, with the continuation
  // bytes after it.
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = FirstCharacter(bytes.substr(i)).second;
    if (length != 0) {
      text.append(bytes.substr(i, length));
      i += length;
      continue;
    }
    text.append("\xEF\xBF\xBD");
    for (++i; i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;) ++i;
  }
  return text;
}


std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAsciiText(utf8)) return std::string(utf8);
  // No character grows: code page 932 takes at most two bytes for a character
  // that UTF-8 writes in two or more, and one '?' for each it cannot hold.
  std::string out(utf8.size(), '\0');
  std::size_t used = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      // Eight bytes at a time while none has its high bit (a report is mostly ASCII).
      std::uint64_t word;
      while (i + 8 <= utf8.size() && (std::memcpy(&word, utf8.data() + i, 8), (word & 0x8080808080808080ULL) == 0)) {
        std::memcpy(out.data() + used, &word, 8);
        i += 8;
        used += 8;
      }
      while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) out[used++] = utf8[i++];
      continue;
    }
    // A run of a byte and at most three continuation bytes after it is taken
    // on its own: each character the code page lacks, and each byte that
    // begins no character, becomes one '?' with the continuation bytes after
    // it in the run.
    std::size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80 && end - i < 4) ++end;
    const std::string_view run = utf8.substr(i, end - i);
    for (std::size_t j = 0; j < run.size();) {
      const auto [code, length] = FirstCharacter(run.substr(j));
      const std::uint16_t bytes = length == 0 ? 0 : cp932::Encode(code);
      if (bytes != 0) {
        if (bytes > 0xFF) out[used++] = static_cast<char>(bytes >> 8);
        out[used++] = static_cast<char>(bytes & 0xFF);
        j += length;
        continue;
      }
      out[used++] = '?';
      for (++j; j < run.size() && (static_cast<unsigned char>(run[j]) & 0xC0) == 0x80;) ++j;
    }
    i = end;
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
