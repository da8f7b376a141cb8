// Any bytes as the language settings and as a dump read in both languages.
// The first four NUL-separated parts are LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// (an empty part: not set), the fifth a --lang value; the rest is a dump.
// Invariants: the choice is Japanese or a language with a catalogue; --lang is
// taken out of argv with nothing else moved or lost; the English findings
// stand at the Japanese ones' places with the same severity, and the English
// report has the Japanese one's lines, each ASCII. The same for tidy: the
// same dump, its findings at the same places; and from an ASCII input every
// English finding is ASCII (no Japanese text left untranslated).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/tidy.h"
#include "analysis/language_choice.h"
#include "analysis/translation.h"
#include "fuzz_support.h"

namespace {

using namespace murelka;

bool Known(std::string_view code) {
  if (code == kOwnLanguage) return true;
  for (std::string_view language : CatalogueLanguages())
    if (language == code) return true;
  return false;
}

std::size_t LineCount(const std::string& text) {
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  for (int i = 0; i < 5; ++i) {
    const std::size_t end = rest.find('\0');
    parts.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  const LocaleSettings settings{parts[0].empty() ? nullptr : parts[0].c_str(),
                                parts[1].empty() ? nullptr : parts[1].c_str(),
                                parts[2].empty() ? nullptr : parts[2].c_str(),
                                parts[3].empty() ? nullptr : parts[3].c_str()};
  Require(Known(ChooseLanguage(settings)), "the choice is Japanese or a catalogue's language");
  const std::string_view named = LanguageByName(parts[4]);
  Require(named.empty() || Known(named), "--lang names a language there is, or none");

  // murelka-cli --lang VALUE report -- --lang x: the first pair is taken out, the rest stays.
  std::vector<std::string> words{"murelka-cli", "--lang", parts[4], "report", "--", "--lang", "x"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  std::string problem;
  const bool taken = TakeLanguageOption(argc, argv.data(), problem);
  Require(taken == (!parts[4].empty() && !named.empty()), "--lang is taken exactly when it names a language");
  if (taken) {
    Require(argc == 5 && argv[5] == nullptr, "only the --lang pair is taken out");
    Require(std::string_view(argv[1]) == "report" && std::string_view(argv[3]) == "--lang",
            "the other words keep their order, --lang after -- included");
    Require(CurrentLanguage() == named, "the language asked for is spoken");
  }

  SetLanguage(kOwnLanguage);
  bool asciiInput = true;
  for (char c : rest) asciiInput = asciiInput && static_cast<unsigned char>(c) < 0x80;
  auto requireAscii = [&](const std::vector<Finding>& findings) {
    if (!asciiInput) return;
    for (const Finding& finding : findings)
      for (char c : finding.text)
        Require(static_cast<unsigned char>(c) < 0x80, "an English finding of an ASCII input is ASCII");
  };
  auto requireSamePlaces = [](const std::vector<Finding>& english, const std::vector<Finding>& japanese) {
    Require(english.size() == japanese.size(), "as many findings in English");
    for (std::size_t i = 0; i < english.size(); ++i) {
      const Finding &e = english[i], &j = japanese[i];
      Require(e.line == j.line && e.column == j.column && e.severity == j.severity,
              "an English finding stands where its Japanese one does");
    }
  };

  const TidyOutcome tidiedJapanese = TidyDump(rest);
  SetLanguage("en");
  const TidyOutcome tidiedEnglish = TidyDump(rest);
  SetLanguage(kOwnLanguage);
  Require(tidiedEnglish.ok == tidiedJapanese.ok && tidiedEnglish.dump == tidiedJapanese.dump,
          "the language does not change the tidied dump");
  requireSamePlaces(tidiedEnglish.findings, tidiedJapanese.findings);
  requireAscii(tidiedEnglish.findings);

  TelemetryStore store;
  const AnalysisOutcome japanese = RunAnalysis(store, rest);
  Require(SetLanguage("en"), "English has a catalogue");
  const AnalysisOutcome english = RunAnalysis(store, rest);
  SetLanguage(kOwnLanguage);
  Require(english.accepted == japanese.accepted, "the language does not change the verdict");
  requireSamePlaces(english.findings, japanese.findings);
  requireAscii(english.findings);
  Require(LineCount(english.report) == LineCount(japanese.report), "the English report has the same lines");
  for (char c : english.report) Require(static_cast<unsigned char>(c) < 0x80, "the English report is ASCII");
  return 0;
}
