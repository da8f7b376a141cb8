// Code page 932 and UTF-8: the report's characters both ways, and file names
// as the messages write them.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace murelka
