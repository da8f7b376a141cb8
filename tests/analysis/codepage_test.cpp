// Code page 932 and UTF-8: the report's characters both ways, and file names
// as the messages write them.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "analysis/codepage.h"

namespace murelka {
namespace {

TEST(CodePage, RoundTripsTheReportsCharacters) {
  const std::string text = "　－５Ｖ安定化電圧　 データ ｱ ＰＣＵレベル\r\n";
  const std::string bytes = Utf8ToCp932(text);
  EXPECT_EQ(bytes.substr(0, 4), "\x81\x40\x81\x7C");  // ideographic space, full-width minus
  EXPECT_EQ(Cp932ToUtf8(bytes), text);
  EXPECT_EQ(Utf8ToCp932("\xF0\x9F\x9B\xB0!"), "?!");  // no such character in the code page
  EXPECT_EQ(Cp932ToUtf8("A\x82"), "A\xEF\xBF\xBD");   // a lead byte cut off at the end
}

TEST(CodePage, FileNamesBecomeUtf8TextByWhatTheyAre) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"d\xC3\xA9j\xC3\xA0.txt", "d\xC3\xA9j\xC3\xA0.txt"},                          // UTF-8 as it is
      {"\x83\x66\x81\x5B\x83\x5E.txt", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.txt"},  // code page 932: データ
      {"caf\xE9.txt", "caf\xC3\xA9.txt"},                                            // Latin-1
      {"\xC0\xAF.txt", "\xEF\xBE\x80\xEF\xBD\xAF.txt"},                  // an overlong '/' is no UTF-8: ﾀｯ
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},                      // nor is a surrogate
      {"\xC2\x83\x41.txt", "\xEF\xBE\x82\xE3\x82\xA2.txt"},              // UTF-8 only with a C1 control: ﾂア
      {"caf\xE9/\xE6\x97\xA5/d.txt", "caf\xC3\xA9/\xE6\x97\xA5/d.txt"},  // each part by itself
  };
  for (const auto& c : cases) EXPECT_EQ(NameAsUtf8(c.bytes), c.text) << c.bytes;
}

// The C library's converter, as the program used it before it had tables of
// its own: each unit that cannot be converted is skipped and `replacement`
// written in its place (with the continuation bytes after it, for UTF-8 in).
std::string ByIconv(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    std::size_t unitBytes = 1) {
  static std::vector<std::pair<std::string, iconv_t>> opened;
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  for (const auto& [name, c] : opened)
    if (name == std::string(to) + "<" + from) cd = c;
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    cd = iconv_open(to, from);
    opened.emplace_back(std::string(to) + "<" + from, cd);
  }
  const bool utf8Input = std::string_view(from) == "UTF-8";
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size(), used = 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (srcLeft > 0) {
    char* dst = out.data() + used;
    std::size_t dstLeft = out.size() - used;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    if (r != static_cast<std::size_t>(-1)) break;
    std::size_t skip = std::min(unitBytes, srcLeft);
    if (utf8Input)
      while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    src += skip;
    srcLeft -= skip;
    out.replace(used, replacement.size(), replacement);
    used += replacement.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

// UTF-8 to code page 932 as the program took it: a run of a byte and the
// continuation bytes after it (four bytes at most) converted on its own.
std::string Utf8ToCp932ByIconv(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t end = i + 1;
    if (static_cast<unsigned char>(utf8[i]) >= 0x80)
      while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80 && end - i < 4) ++end;
    out += ByIconv("CP932", "UTF-8", utf8.substr(i, end - i), "?");
    i = end;
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (unsigned char b : bytes) hex += "0123456789ABCDEF"[b >> 4], hex += "0123456789ABCDEF"[b & 15], hex += ' ';
  return hex;
}

// The tables give what the C library's converter gives, byte for byte, for
// every character and every sequence of one and two bytes, and for random
// strings of the bytes where the rules have their edges.
TEST(CodePage, TablesConvertAsTheCLibraryDoes) {
  std::vector<std::string> inputs;
  for (int a = 0; a < 256; ++a) {
    inputs.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) inputs.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  for (char32_t code = 0x80; code < 0x110000; code += code < 0x10000 ? 1 : 0x3FF) {  // every character as UTF-8
    std::string utf8;
    if (code < 0x800) {
      utf8 = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      utf8 = {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
              static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    inputs.push_back(utf8);
  }
  const unsigned char edges[] = {0x00, 0x0A, 0x3F, 0x40, 0x41, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xA1, 0xA5,
                                 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8,
                                 0xFC, 0xFD, 0xFF};
  std::mt19937 random(932);
  for (int k = 0; k < 40000; ++k) {
    std::string s(1 + random() % 10, '\0');
    for (char& c : s) c = static_cast<char>(edges[random() % std::size(edges)]);
    inputs.push_back(s);
  }
  int failures = 0;
  for (const std::string& in : inputs) {
    const std::string decoded = Cp932ToUtf8(in), encoded = Utf8ToCp932(in);
    const std::string wantDecoded = ByIconv("UTF-8", "CP932", in, "\xEF\xBF\xBD");
    const std::string wantEncoded = Utf8ToCp932ByIconv(in);
    if (decoded != wantDecoded && ++failures <= 10)
      ADD_FAILURE() << "code page 932 " << Hex(in) << "-> " << Hex(decoded) << "instead of " << Hex(wantDecoded);
    if (encoded != wantEncoded && ++failures <= 10)
      ADD_FAILURE() << "UTF-8 " << Hex(in) << "-> " << Hex(encoded) << "instead of " << Hex(wantEncoded);
  }
  EXPECT_EQ(failures, 0);
}

// Files with a byte order mark: UTF-16 (either order) and UTF-8, with stray
// surrogates, cut-off units and bytes that are not UTF-8, as the C library's
// converter reads them.
TEST(CodePage, MarkedFilesReadAsTheCLibraryDoes) {
  const unsigned char edges[] = {0x00, 0x0A, 0x30, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xD8, 0xDB, 0xDC,
                                 0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFE, 0xFF};
  std::mt19937 random(16);
  int failures = 0;
  for (int k = 0; k < 60000; ++k) {
    std::string s(random() % 10, '\0');
    for (char& c : s) c = static_cast<char>(edges[random() % std::size(edges)]);
    std::string storage;
    struct Check {
      std::string got, want;
    };
    std::vector<Check> checks = {
        {std::string(Utf16AsUtf8("\xFF\xFE" + s, storage)),
         "\xEF\xBB\xBF" + ByIconv("UTF-8", "UTF-16LE", s, "\xEF\xBF\xBD", 2)},
        {std::string(Utf16AsUtf8("\xFE\xFF" + s, storage)),
         "\xEF\xBB\xBF" + ByIconv("UTF-8", "UTF-16BE", s, "\xEF\xBF\xBD", 2)},
    };
    // The C library lets sequences past U+10FFFF (leads F4 and F5 here)
    // through; they are no UTF-8 and become U+FFFD (below).
    if (s.find_first_of("\xF4\xF5") == std::string::npos)
      checks.push_back({DumpText("\xEF\xBB\xBF" + s), ByIconv("UTF-8", "UTF-8", s, "\xEF\xBF\xBD")});
    for (const auto& check : checks)
      if (check.got != check.want && ++failures <= 10)
        ADD_FAILURE() << Hex(s) << "-> " << Hex(check.got) << "instead of " << Hex(check.want);
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(DumpText("\xEF\xBB\xBF" "a\xF4\x90\x80\x80" "b\xF5\x80\x80\x80\xF4\x8F\xBF\xBF"),
            "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace murelka
