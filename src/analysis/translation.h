// The texts of the core (report, charts, findings, murelka-cli's messages) in
// the language chosen at start. Japanese is the program's own language: each
// text is written in Japanese in the code (marked with N_ or Tr for the
// catalogue tools), and that text is the key of its translation in the
// catalogue of every other language, po/LANG.po, compiled into the program
// at build time (no files are read and no locale is set at run time).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace murelka {

// The code of the program's own language, whose texts are the keys.
inline constexpr std::string_view kOwnLanguage = "ja";

// Marks a Japanese text in a table for the catalogue tools; it is translated
// where it is shown (Tr).
constexpr std::string_view N_(std::string_view japanese) { return japanese; }

// `japanese` in the current language: itself in Japanese, otherwise its
// translation (itself when the catalogue lacks it; a test sees that none does).
std::string_view Tr(std::string_view japanese);

// `pattern` with %1 .. %9 replaced by the arguments in turn: the translations
// keep the numbers and names of a message where their language puts them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The language the texts are in: kOwnLanguage unless SetLanguage chose another.
std::string_view CurrentLanguage();
bool InOwnLanguage();
// Chooses a language by its code: kOwnLanguage or a catalogue's. False (and
// nothing changed) for a code without a catalogue.
bool SetLanguage(std::string_view code);

// The codes of the languages with a catalogue, in the order of their files' names.
std::span<const std::string_view> CatalogueLanguages();

}  // namespace murelka
