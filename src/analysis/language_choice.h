// Which language the programs speak, from the user's settings as Linux
// programs read them: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that
// is set and not empty. Japanese (ja*), the C and POSIX locales in every form
// (C, C.UTF-8, POSIX) and no setting at all give Japanese, the program's own
// language; a language with a catalogue gives that one; any other gives English.
#pragma once

#include <string>
#include <string_view>

namespace murelka {

// The settings, as the environment holds them (nullptr: not set).
struct LocaleSettings {
  const char* language = nullptr;    // LANGUAGE: a list, "de:en"
  const char* lcAll = nullptr;       // LC_ALL
  const char* lcMessages = nullptr;  // LC_MESSAGES
  const char* lang = nullptr;        // LANG
};

LocaleSettings LocaleSettingsFromEnvironment();

// The code of the language for `settings`: "ja" or a catalogue's code.
std::string_view ChooseLanguage(const LocaleSettings& settings);

// The language the user asked for (--lang) as a code that SetLanguage takes:
// "ja" or a catalogue's code, either by itself or as a locale name ("en_GB");
// empty when there is no such language.
std::string_view LanguageByName(std::string_view name);

// Both programs' choice at start: the language of the user's settings
// (ChooseLanguage), or of --lang CODE anywhere before "--", which is taken out
// of argv; SetLanguage is called with it. False with the problem when CODE
// names no language there is, or is missing.
bool TakeLanguageOption(int& argc, char** argv, std::string& problem);

}  // namespace murelka
