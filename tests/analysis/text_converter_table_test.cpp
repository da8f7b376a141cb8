// The Windows build converts text through murelka's table and by hand
// (text_converter_table.cpp) instead of iconv: here, on Linux, every
// character of code page 932 and of the basic plane, and the invalid
// sequences of each encoding, must come out as iconv makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <string>

#include "analysis/text_converter.h"

namespace murelka {
namespace {

// What text_converter.cpp does with iconv, for the comparison.
std::string IconvRun(const char* to, const char* from, std::string_view in, std::string_view replacement,
                     bool utf8Input, std::size_t unitBytes = 1) {
  // One descriptor serves the whole run. It is reset after each replacement so no conversion state
  // carries past a bad sequence.
  iconv_t cd = iconv_open(to, from);
  // The buffer leaves room for four output bytes per input byte plus 16. Replacements are written
  // into it in place.
  std::string out(in.size() * 4 + 16, '\0');
  // iconv wants a non-const char**, hence the cast. The input is only read through it.
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size(), used = 0;
  while (srcLeft > 0) {
    char* dst = out.data() + used;
    std::size_t dstLeft = out.size() - used;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    // Any result other than -1 means iconv stopped without an error, so conversion is done.
    if (r != static_cast<std::size_t>(-1)) break;
    // On an error, one unit is skipped (one byte, or two for UTF-16), but never past the end. For
    // UTF-8, the continuation bytes that follow are skipped too. With "\xE3\x81z", the skip grows
    // from 1 to 2, so one replacement stands for both bytes and 'z' survives.
    std::size_t skip = std::min(unitBytes, srcLeft);
    if (utf8Input)
      while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    src += skip;
    srcLeft -= skip;
    // The replacement is written where output stopped, then used moves past it.
    out.replace(used, replacement.size(), replacement);
    used += replacement.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  // The buffer is trimmed to the bytes actually written.
  out.resize(used);
  return out;
}

// U+FFFD, the Unicode replacement character, in UTF-8.
constexpr std::string_view kFffd = "\xEF\xBF\xBD";

TEST(TextConverterTable, EveryCodePage932SequenceAsIconvReadsIt) {
  // The constructor takes target then source, as iconv_open does, so this reads code page 932 into
  // UTF-8.
  TextConverter table("UTF-8", "CP932");
  // Each byte alone and each pair, followed by a letter: what a sequence
  // that is not a character skips shows in what becomes of the rest.
  for (int first = 0x80; first < 0x100; ++first) {
    std::string one{static_cast<char>(first), 'A'};
    // false means the input is not UTF-8, so no continuation bytes are skipped after an error,
    // matching IconvRun.
    ASSERT_EQ(table.Run(one, kFffd, false), IconvRun("UTF-8", "CP932", one, kFffd, false)) << std::hex << first;
    for (int second = 0x00; second < 0x100; ++second) {
      std::string two{static_cast<char>(first), static_cast<char>(second), 'A'};
      // ASSERT stops at the first difference rather than reporting thousands of follow-on
      // failures.
      ASSERT_EQ(table.Run(two, kFffd, false), IconvRun("UTF-8", "CP932", two, kFffd, false))
          << std::hex << first << ' ' << second;
    }
  }
}

// Encodes a code point in 1 to 4 UTF-8 bytes by the standard bit layout. For example, U+3042 gives
// E3 81 82: E0|3, 80|01, and 80|02.
std::string Utf8Of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
  } else if (code < 0x10000) {
    out += {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
  } else {
    out += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
  }
  return out;
}

TEST(TextConverterTable, EveryCharacterIntoCodePage932AsIconvWritesIt) {
  TextConverter table("CP932", "UTF-8");
  for (char32_t code = 1; code < 0x10000; ++code) {
    // Surrogate code points are skipped, since UTF-8 may not carry them.
    if (code >= 0xD800 && code < 0xE000) continue;
    const std::string text = Utf8Of(code) + "A";
    // "?" replaces what code page 932 cannot hold. true makes a failing UTF-8 sequence skip its
    // continuation bytes.
    ASSERT_EQ(table.Run(text, "?", true), IconvRun("CP932", "UTF-8", text, "?", true))
        << std::hex << static_cast<unsigned>(code);
  }
  // Beyond the basic plane come a supplementary character and inputs UTF-8 forbids: overlong,
  // surrogate, too long, cut off at the end, and bytes that never occur.
  for (const std::string& text : {Utf8Of(0x1F600) + "A",
                                  std::string("\xF8\x88\x80\x80\x80"
                                              "A"),
                                  std::string("\xC3"), std::string("\xE3\x81"), std::string("\xED\xA0\x80x"),
                                  std::string("\xC0\xAFx"), std::string("\xFF\xFEx")})
    EXPECT_EQ(table.Run(text, "?", true), IconvRun("CP932", "UTF-8", text, "?", true));
}

TEST(TextConverterTable, Utf16AndCheckedUtf8AsIconv) {
  // The same byte strings are read as both UTF-16LE and UTF-16BE. They cover whole characters,
  // surrogate pairs, lone surrogates, an odd byte count and a cut-off surrogate.
  const std::string utf16[] = {std::string("A\0\x42\x30", 4),
                               std::string("\x3D\xD8\x00\xDE", 4),
                               std::string("\x3D\xD8"
                                           "A\0",
                                           4),
                               std::string("\x00\xDE"
                                           "A\0",
                                           4),
                               std::string("A\0B", 3),
                               std::string("\x3D\xD8", 2)};
  for (const char* from : {"UTF-16LE", "UTF-16BE"}) {
    TextConverter table("UTF-8", from);
    for (const std::string& text : utf16)
      EXPECT_EQ(table.Run(text, kFffd, false, 2), IconvRun("UTF-8", from, text, kFffd, false, 2)) << from;
  }
  // A UTF-8 to UTF-8 run checks the input, replacing each bad sequence with U+FFFD as iconv does.
  TextConverter checked("UTF-8", "UTF-8");
  for (const std::string& text :
       {std::string("テレメ"), std::string("a\xC3z"), std::string("\xE3\x81z"), std::string("\xED\xA0\x80z"),
        std::string("\xC0\xAFz"), std::string("\xF4\x90\x80\x80z"), std::string("\xF0\x9F\x98\x80"),
        std::string("\x80\x80z"), std::string("\xFEz"), std::string("\xFB\xBF\xBF\xBF\xBFz"),
        std::string("\xFC\x84\x80\x80\x80\x80z"), std::string("\xF8\x80\x80\x80\x80z"), std::string("\xFC\x84\x80z")})
    EXPECT_EQ(checked.Run(text, kFffd, true), IconvRun("UTF-8", "UTF-8", text, kFffd, true)) << text;
}

}  // namespace
}  // namespace murelka
