#include "analysis/tidy.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/capture_words.h"
#include "analysis/codepage.h"
#include "analysis/textcell.h"
#include "analysis/translation.h"

namespace murelka {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; }

struct Number {
  char digits[2];
  int line, column;  // where it stands in the capture
};

}  // namespace

TidyOutcome TidyDump(std::string_view bytes) {
  TidyOutcome outcome;
  auto add = [&](int line, int column, Severity severity, std::string text) {
    outcome.findings.push_back({line, column, severity, std::move(text)});
  };
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  const std::string text = Cp932ToUtf8(bytes);

  std::vector<Number> numbers;
  int number = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // CR LF, a CR alone or a LF alone end a line.
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++number;
    const std::vector<CaptureWord> tokens = CaptureWords(line);
    if (tokens.empty()) continue;  // a blank line
    if (std::none_of(tokens.begin(), tokens.end(), [](const CaptureWord& t) { return IsHexPair(t.text); })) {
      std::string shown(CharSlice(TrimBlanks(line), 0, 20));
      add(number, 0, Severity::Warning, Fill(Tr("数のない行を飛ばしました（「%1」）"), {shown}));
      continue;
    }
    for (const CaptureWord& token : tokens) {
      if (IsHexPair(token.text)) {
        numbers.push_back({{Upper(token.text[0]), Upper(token.text[1])}, number, token.column});
      } else {
        add(number, token.column, Severity::Error,
            Fill(Tr("「%1」は2桁の16進数ではありません（整形できません）"), {token.text}));
      }
    }
  }
  if (HasErrors(outcome.findings)) return outcome;
  constexpr std::size_t kFrameBytes = kRowsPerFrame * kGridColumns;
  if (numbers.empty()) {
    add(1, 0, Severity::Error, std::string(Tr("2桁の16進数が1つもありません（整形できません）")));
    return outcome;
  }
  if (const std::size_t rest = numbers.size() % kFrameBytes; rest != 0) {
    const Number& first = numbers[numbers.size() - rest];
    add(first.line, first.column, Severity::Error,
        Fill(Tr("ここからの%1個の数は1データ（60個）になりません（数は全部で%2個）"),
             {std::to_string(rest), std::to_string(numbers.size())}));
    return outcome;
  }

  std::string dump;
  dump.reserve(numbers.size() * 3);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    dump.append(numbers[i].digits, 2);
    dump.append(i % kGridColumns == kGridColumns - 1 ? "\r\n" : " ");
  }
  // The tidied dump must pass the frame check; what it finds is told at the
  // numbers of the capture that it concerns.
  TelemetryStore store;
  const AnalysisOutcome check = RunAnalysis(store, dump);
  if (!check.accepted) {
    for (const Finding& finding : check.findings) {
      if (finding.severity != Severity::Error) continue;
      std::size_t index = static_cast<std::size_t>(finding.line - 1) * kGridColumns;
      if (finding.column > 0) index += static_cast<std::size_t>(finding.column - 1) / 3;
      const Number& at = numbers[std::min(index, numbers.size() - 1)];
      add(at.line, at.column, Severity::Error, Fill(Tr("整形しても解析できません：%1"), {finding.text}));
    }
    std::stable_sort(outcome.findings.begin(), outcome.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return outcome;
  }
  outcome.ok = true;
  outcome.dump = std::move(dump);
  return outcome;
}

}  // namespace murelka
