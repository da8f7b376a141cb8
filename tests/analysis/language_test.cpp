// The language the programs speak: how it is chosen, and that the reports and
// findings in English keep the Japanese ones' layout, numbers and places.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/language_choice.h"
#include "analysis/translation.h"
#include "analysis/chart_text.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Join;
using testing::kSampleLines;
using testing::Lines;

// Speaks `code` while it lives, Japanese again after.
struct SpokenLanguage {
  explicit SpokenLanguage(std::string_view code) { EXPECT_TRUE(SetLanguage(code)); }
  ~SpokenLanguage() { SetLanguage(kOwnLanguage); }
};

TEST(LanguageChoice, FollowsTheSettingsInLinuxOrder) {
  const struct {
    const char *language, *lcAll, *lcMessages, *lang;
    std::string_view expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "ja"},  // scripts, servers, containers
      {nullptr, nullptr, nullptr, "C", "ja"},
      {nullptr, nullptr, nullptr, "POSIX", "ja"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "ja"},
      {nullptr, "C.utf8", nullptr, "de_DE.UTF-8", "ja"},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "ja"},
      {nullptr, nullptr, nullptr, "ja_JP.eucJP", "ja"},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "sr_RS@latin", "en"},
      {"en", nullptr, nullptr, "ja_JP.UTF-8", "en"},                 // LANGUAGE first
      {"", nullptr, nullptr, "de_DE.UTF-8", "en"},                   // empty: not set
      {":", nullptr, nullptr, "ja_JP.UTF-8", "ja"},                  // colons only: not set
      {nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "ja"},  // LC_ALL before LC_MESSAGES
      {nullptr, "", "de_DE.UTF-8", "ja_JP.UTF-8", "en"},             // LC_MESSAGES before LANG
      {"fr:ja", nullptr, nullptr, "de_DE.UTF-8", "ja"},              // the first listed language there is
      {"fr:sv", nullptr, nullptr, "ja_JP.UTF-8", "en"},              // none there: English
      {"de:en_GB", nullptr, nullptr, nullptr, "en"},
  };
  for (const auto& c : cases) {
    const LocaleSettings settings{c.language, c.lcAll, c.lcMessages, c.lang};
    EXPECT_EQ(ChooseLanguage(settings), c.expected)
        << "LANGUAGE=" << (c.language ? c.language : "(unset)") << " LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
        << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)") << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
  EXPECT_EQ(LanguageByName("ja"), "ja");
  EXPECT_EQ(LanguageByName("en"), "en");
  EXPECT_EQ(LanguageByName("en_GB.UTF-8"), "en");
  EXPECT_EQ(LanguageByName("de"), "");
  EXPECT_EQ(LanguageByName(""), "");
  EXPECT_FALSE(SetLanguage("de"));
  EXPECT_EQ(CurrentLanguage(), "ja");
}

TEST(Translation, FillPutsEachArgumentInItsPlace) {
  EXPECT_EQ(Fill("%2 before %1", {"a", "b"}), "b before a");
  EXPECT_EQ(Fill("%1%1 100% %3", {"x"}), "xx 100% %3");  // a missing argument stays as it is
  SpokenLanguage english("en");
  EXPECT_EQ(Tr("スピン周期"), "Spin period");
  EXPECT_EQ(Tr("a text without a translation"), "a text without a translation");
}

// Display columns of a UTF-8 text: two for the wide characters a report holds.
int Columns(std::string_view text) {
  int columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned codePoint = length == 1 ? c : c & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    columns += codePoint >= 0x1100 && !(codePoint >= 0xFF61 && codePoint <= 0xFF9F) ? 2 : 1;
    i += length;
  }
  return columns;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every line of the English report (PSK dump and CW copy) takes the columns
// of its Japanese line, and from the value on it is the same text.
TEST(Translation, TheEnglishReportKeepsTheLayoutAndTheNumbers) {
  const std::string cwCopy =
      "HI 45 67 8A 9B 7C 6D 5E 4F 30 21 12 03 F4 E5 D6 C7 B8 A9 9A 8B 7C 6D 5E 4F\r\n"
      "HI 46 68 8B 9C 7D 6E 5F 40 31 22 13 04 F5 E6 9t C8 B9 AA 9B 8C 7D 6E 5F\r\n";
  for (const std::string& dump : {Join(kSampleLines), cwCopy}) {
    TelemetryStore store;
    const std::string japanese = RunAnalysis(store, dump).report;
    std::string english, englishChart, japaneseChart = BuildAllItemsChart(store);
    {
      SpokenLanguage language("en");
      english = RunAnalysis(store, dump).report;
      englishChart = BuildAllItemsChart(store);
    }
    ASSERT_FALSE(japanese.empty());
    EXPECT_TRUE(IsAscii(english)) << english;
    const auto ja = Lines(japanese), en = Lines(english);
    ASSERT_EQ(ja.size(), en.size());
    for (std::size_t i = 0; i < ja.size(); ++i) {
      if (ja[i].starts_with(" データ ")) continue;  // a frame's heading stands alone
      EXPECT_EQ(Columns(en[i]), Columns(ja[i])) << "line " << i + 1 << ": " << en[i];
      // The value and unit after the label (28 columns), the same digits.
      const std::size_t unit = ja[i].rfind(" [");
      if (unit != std::string::npos && ja[i].ends_with("]")) {
        EXPECT_TRUE(en[i].ends_with(ja[i].substr(unit - kCellWidth))) << en[i];
      }
    }
    EXPECT_NE(english.find(" Frame 1\r\n"), std::string::npos);
    // The chart's bars and values are the same; only the headings are English.
    const auto jaChart = Lines(japaneseChart), enChart = Lines(englishChart);
    ASSERT_EQ(jaChart.size(), enChart.size());
    for (std::size_t i = 0; i < jaChart.size(); ++i) {
      if (jaChart[i].starts_with(" ( Data")) {
        EXPECT_EQ(enChart[i], jaChart[i]);
      }
    }
    EXPECT_TRUE(IsAscii(englishChart));
  }
  SpokenLanguage english("en");
  TelemetryStore store;
  const auto lines = Lines(RunAnalysis(store, Join(kSampleLines)).report);
  EXPECT_EQ(lines[3], "  Main relay        ON    :  DCM               ON");
  EXPECT_EQ(lines[14], "  Spin period                25274.0 [msec]");
  EXPECT_EQ(lines[16], "  Solar cell current          1235.3 [mA]");
}

// The findings in English: the same places, the numbers and names put in.
TEST(Translation, FindingsInEnglishSayTheSameAtTheSamePlaces) {
  std::vector<std::string> nine = kSampleLines;
  nine[1] = "00 00 30 F7 78 7E 60 93 90";  // nine numbers
  std::vector<std::string> odd = kSampleLines;
  odd[3] = "D4 02 00 0A 20 00 C8 40 00 00";  // both halves of frame 1 begin even
  const struct {
    std::string dump;
    std::vector<std::string> english;
  } cases[] = {
      {Join(nine), {"only 9 numbers (ten a line; the last two characters '90' are read as the tenth)"}},
      {Join(odd),
       {"lines 1 and 4 of frame 1 both begin with an even byte (one half of a frame begins with an even byte, the "
        "other with an odd one)",
        "the second half of frame 1 (line 4) begins with an even byte too (look for a missing or repeated line)"}},
      {"x\r\nHI 45 67 9t\r\n",
       {"skipped the lines before the first HI (a CW copy is read from HI on)",
        "frame 1 has only 3 numbers (1D to 6D are taken as unknown)",
        "'9t' is not a two-digit hexadecimal number (1C is taken as unknown)"}},
  };
  for (const auto& c : cases) {
    TelemetryStore store;
    const std::vector<Finding> japanese = RunAnalysis(store, c.dump).findings;
    std::vector<Finding> english;
    {
      SpokenLanguage language("en");
      english = RunAnalysis(store, c.dump).findings;
    }
    ASSERT_EQ(english.size(), c.english.size()) << c.dump;
    ASSERT_EQ(japanese.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
      EXPECT_EQ(english[i].text, c.english[i]);
      EXPECT_EQ(english[i].line, japanese[i].line);
      EXPECT_EQ(english[i].column, japanese[i].column);
      EXPECT_EQ(english[i].severity, japanese[i].severity);
    }
  }
}

}  // namespace
}  // namespace murelka
