/*
 * Picks the program's message language from the locale environment variables and from `--lang`
 * options, which are taken out of the argument list. ChooseLanguage tries LANGUAGE, LC_ALL,
 * LC_MESSAGES and LANG in that order. LanguageByName matches only the part before "_", "." or "@"
 * against the own language and the catalogue languages. TakeLanguageOption sets the environment's
 * choice first, so its error texts already come in that language, and each `--lang` then replaces
 * it, the last one winning.
 */
#include "analysis/language_choice.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "analysis/translation.h"

namespace murelka {

namespace {

constexpr std::string_view kFallbackLanguage = "en";

// "de_DE.UTF-8@euro" -> "de".
std::string_view LanguagePart(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

bool IsCOrPosix(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  return name == "C" || name == "POSIX";
}

}  // namespace

LocaleSettings LocaleSettingsFromEnvironment() {
  return {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
}

std::string_view LanguageByName(std::string_view name) {
  const std::string_view code = LanguagePart(name);
  if (code == kOwnLanguage) return kOwnLanguage;
  for (std::string_view language : CatalogueLanguages())
    if (language == code) return language;
  return {};
}

std::string_view ChooseLanguage(const LocaleSettings& settings) {
  for (const char* setting : {settings.language, settings.lcAll, settings.lcMessages, settings.lang}) {
    // An unset or empty variable is skipped, so the next one decides.
    if (setting == nullptr || *setting == '\0') continue;
    // LANGUAGE lists languages by preference: the first one there is.
    std::string_view list = setting;
    bool named = false;
    while (!list.empty()) {
      const std::string_view entry = list.substr(0, list.find(':'));
      // The min covers the last entry, which has no colon after it: "de:fr" drops 3 characters for
      // "de", then only 2 for "fr".
      list.remove_prefix(std::min(list.size(), entry.size() + 1));
      if (entry.empty()) continue;
      named = true;
      if (IsCOrPosix(entry)) return kOwnLanguage;
      if (const std::string_view code = LanguageByName(entry); !code.empty()) return code;
    }
    // A set variable whose entries are all unknown gives kFallbackLanguage rather than trying the
    // later variables: LANG=xx_YY gives "en".
    if (named) return kFallbackLanguage;  // a list of colons only names nothing
  }
  return kOwnLanguage;
}

namespace {

// "ja or en", and so on for every catalogue.
std::string LanguageList() {
  std::string list(kOwnLanguage);
  const auto languages = CatalogueLanguages();
  for (std::size_t i = 0; i < languages.size(); ++i)
    list.append(i + 1 == languages.size() ? " or " : ", ").append(languages[i]);
  return list;
}

}  // namespace

bool TakeLanguageOption(int& argc, char** argv, std::string& problem) {
  SetLanguage(ChooseLanguage(LocaleSettingsFromEnvironment()));
  int kept = 1;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--", a "--lang" is passed on as an ordinary argument, and the "--" itself is kept.
    if (optionsEnded || arg != "--lang") {
      optionsEnded = optionsEnded || arg == "--";
      argv[kept++] = argv[i];
      continue;
    }
    if (++i >= argc || argv[i][0] == '\0') {
      problem = Fill(Tr("--lang needs a language (%1)"), {LanguageList()});
      return false;
    }
    const std::string_view code = LanguageByName(argv[i]);
    if (code.empty()) {
      problem = Fill(Tr("unknown language '%1' (%2)"), {argv[i], LanguageList()});
      return false;
    }
    SetLanguage(code);
  }
  argc = kept;
  // This keeps argv null-terminated at its new length, as main receives it.
  argv[argc] = nullptr;
  return true;
}

}  // namespace murelka
