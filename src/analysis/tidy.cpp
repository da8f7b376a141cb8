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

// A line of the capture that holds numbers. A block is a run of such lines
// with no blank line or skipped line between them.
struct DataLine {
  int line;           // its number in the capture
  int block;          // from 0
  std::size_t first;  // index of its first number
  std::size_t count;  // how many numbers it holds
};

// The count of numbers most lines hold (a tie goes to the larger count: a
// lost number makes a line shorter).
std::size_t UsualCount(const std::vector<DataLine>& lines, std::size_t from, std::size_t to) {
  std::size_t best = 0, bestTimes = 0;
  for (std::size_t i = from; i < to; ++i) {
    std::size_t times = 0;
    for (std::size_t j = from; j < to; ++j) times += lines[j].count == lines[i].count;
    if (times > bestTimes || (times == bestTimes && lines[i].count > best)) best = lines[i].count, bestTimes = times;
  }
  return best;
}

// A line of the capture as a message quotes it: its first 20 characters, and
// "…" where it is longer (the quotation marks are the message's own).
std::string Shown(std::string_view line) {
  constexpr std::size_t kShownChars = 20;
  const std::string_view trimmed = TrimBlanks(line);
  std::string shown(CharSlice(trimmed, 0, kShownChars));
  if (shown.size() < trimmed.size()) shown += Tr("…");  // "..." in English: its messages are ASCII
  return shown;
}

}  // namespace

TidyOutcome TidyDump(std::string_view bytes) {
  TidyOutcome outcome;
  auto add = [&](int line, int column, Severity severity, std::string text) {
    outcome.findings.push_back({line, column, severity, std::move(text)});
  };
  std::string fromUtf16;
  const std::string text = DumpText(Utf16AsUtf8(bytes, fromUtf16));

  std::vector<Number> numbers;
  std::vector<DataLine> dataLines;
  std::vector<std::string> dataTexts;  // each data line's text, for quoting
  int block = 0;
  int number = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // CR LF, a CR alone or a LF alone end a line.
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++number;
    const std::vector<CaptureWord> tokens = CaptureWords(line);
    const bool blockEnds = !dataLines.empty() && dataLines.back().block == block;
    if (tokens.empty()) {  // a blank line
      block += blockEnds;
      continue;
    }
    if (std::none_of(tokens.begin(), tokens.end(), [](const CaptureWord& t) { return IsHexPair(t.text); })) {
      add(number, 0, Severity::Warning, Fill(Tr("数のない行を飛ばしました（「%1」）"), {Shown(line)}));
      block += blockEnds;
      continue;
    }
    dataLines.push_back({number, block, numbers.size(), 0});
    dataTexts.emplace_back(line);
    for (const CaptureWord& token : tokens) {
      if (IsHexPair(token.text)) {
        numbers.push_back({{Upper(token.text[0]), Upper(token.text[1])}, number, token.column});
      } else {
        add(number, token.column, Severity::Error,
            Fill(Tr("「%1」は2桁の16進数ではありません（整形できません）"), {token.text}));
      }
    }
    dataLines.back().count = numbers.size() - dataLines.back().first;
  }
  if (HasErrors(outcome.findings)) return outcome;
  constexpr std::size_t kFrameBytes = kRowsPerFrame * kGridColumns;

  // A lone number on the last line after whole frames, where lines hold
  // several, is a note ("73", a sign-off that is also a number), not data.
  if (dataLines.size() >= 2) {
    const DataLine& last = dataLines.back();
    const std::size_t usual = UsualCount(dataLines, 0, dataLines.size() - 1);
    if (last.first > 0 && last.first % kFrameBytes == 0 && last.count == 1 && usual > 1) {
      add(last.line, 0, Severity::Warning,
          Fill(Tr("データの後の短い行を飛ばしました（「%1」：データではないとみなします）"),
               {Shown(dataTexts.back())}));
      numbers.resize(last.first);
      dataLines.pop_back();
    }
  }
  // Inside a block, a line whose count of numbers differs from most lines of
  // the block (the last line may be short) probably lost or gained a number.
  for (std::size_t from = 0; from < dataLines.size();) {
    std::size_t to = from;
    while (to < dataLines.size() && dataLines[to].block == dataLines[from].block) ++to;
    const std::size_t usual = UsualCount(dataLines, from, to);
    for (std::size_t i = from; i < to; ++i) {
      const std::size_t count = dataLines[i].count;
      if (count == usual || (i + 1 == to && count < usual)) continue;
      add(dataLines[i].line, 0, Severity::Warning,
          Fill(Tr("数が%1個です（前後の行は%2個：数が抜けたか増えたかもしれません）"),
               {std::to_string(count), std::to_string(usual)}));
    }
    from = to;
  }
  if (numbers.empty()) {
    add(1, 0, Severity::Error, std::string(Tr("2桁の16進数が1つもありません（整形できません）")));
    return outcome;
  }
  std::stable_sort(outcome.findings.begin(), outcome.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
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
