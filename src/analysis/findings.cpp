#include "analysis/findings.h"

#include <algorithm>
#include <cstdio>

#include "analysis/printable.h"
#include "analysis/textcell.h"
#include "analysis/translation.h"

namespace murelka {

namespace {

// The characters (code points) of a UTF-8 text.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    chars.push_back(text.substr(i, next - i));
    i = next;
  }
  return chars;
}

bool IsHexDigit(std::string_view c) {
  return c.size() == 1 &&
         ((c[0] >= '0' && c[0] <= '9') || (c[0] >= 'A' && c[0] <= 'F') || (c[0] >= 'a' && c[0] <= 'f'));
}

std::string Joined(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to && i < chars.size(); ++i) text.append(chars[i]);
  return text;
}

// The byte that a converted cell holds, as two hexadecimal digits.
std::string AsHex(const std::string& cell) {
  unsigned value = 0;
  if (!SmallDecimal(cell, value)) value = 0;
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// Numbers on a line: runs of characters between blanks, tabs and commas.
int CountNumbers(const std::vector<std::string_view>& chars) {
  int count = 0;
  bool inside = false;
  for (std::string_view c : chars) {
    const bool separator = c == " " || c == "\t" || c == ",";
    if (!separator && !inside) ++count;
    inside = !separator;
  }
  return count;
}

// What is wrong with a character that should be a blank between two numbers,
// or with a blank or tab where a digit should stand.
std::string SeparatorText(int position, std::string_view c, bool blankExpected) {
  const std::string_view pattern = c == "\t" ? Tr("%1文字目がタブです（数と数の間は空白1つ）")
                                   : blankExpected ? Tr("%1文字目が空白ではありません（数と数の間は空白1つ）")
                                                   : Tr("%1文字目の空白が余分です（数と数の間は空白1つ）");
  return Fill(pattern, {std::to_string(position)});
}

constexpr std::string_view kBlankStopError = N_("空行です（データの間や途中に空行は入れません）");
constexpr std::string_view kBlankStopWarning =
    N_("空行です（ここから後は16進数として読まれず、解析されません。データの間に空行は入れません）");
constexpr std::string_view kShortStopWarning = N_("2つ目の数がありません（ここから後は16進数として読まれません）");

}  // namespace

std::string FindingLine(std::string_view file, const Finding& finding) {
  std::string line = PrintableName(file);
  line.append(":").append(std::to_string(finding.line));
  if (finding.column > 0) line.append(":").append(std::to_string(finding.column));
  line.append(finding.severity == Severity::Error ? ": error: " : ": warning: ");
  line.append(Printable(finding.text));
  return line;
}

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; });
}

void FindingRecorder::Add(int line, int column, Severity severity, std::string text) {
  if (severity == Severity::Error) {
    // One error for one place: the first cause found is the one to mend.
    for (const Finding& f : findings_)
      if (f.severity == Severity::Error && f.line == line && f.column == column) return;
  }
  findings_.push_back({line, column, severity, std::move(text)});
}

void FindingRecorder::NoteLineBeyondGrid(int number, std::string_view data) {
  if (!data.empty()) {
    lastNonBlank_ = number;
    if (firstBeyond_ == 0) firstBeyond_ = number;
  }
}

void FindingRecorder::NoteOtherLine(int number, std::string_view data, bool converted,
                                    const std::array<std::string, kGridColumns>& row) {
  if (!converted) {
    // The first row without a column-1 cell: from here on the rows keep their text.
    if (stopLine_ == 0) {
      stopLine_ = number;
      stopBlank_ = data.empty();
    }
    return;
  }
  const auto chars = Characters(data);
  const int n = static_cast<int>(chars.size());
  int cellColumn = 0;  // where a cell already got its warning
  auto noteCell = [&](int c, int start, int end) {
    const std::string cell = Joined(chars, static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    if (end - start == 2 && IsHexDigit(chars[start]) && IsHexDigit(chars[start + 1])) return;
    if (start + 1 == cellColumn) return;
    cellColumn = start + 1;
    Add(number, start + 1, Severity::Warning,
        Fill(Tr("「%1」は2桁の16進数ではありません（%2と読まれます。00〜FFで書いてください）"), {cell, AsHex(row[c])}));
  };
  // Columns 0 to 8, three characters apart with a blank between them; the
  // layout is looked at up to its first fault, after which the places mean nothing.
  for (int c = 0; c < 9 && 3 * c < n; ++c) {
    const int start = 3 * c;
    const int end = std::min(start + 2, n);
    bool laidOut = true;
    for (int i = start; i < end && laidOut; ++i) {
      if (chars[i] == " " || chars[i] == "\t") {
        Add(number, i + 1, Severity::Warning, SeparatorText(i + 1, chars[i], false));
        laidOut = false;
      }
    }
    if (!laidOut) break;
    noteCell(c, start, end);
    if (end < n && chars[end] != " ") {
      Add(number, end + 1, Severity::Warning, SeparatorText(end + 1, chars[end], true));
      break;
    }
  }
  // Column 9 is the last two characters, wherever the line ends.
  const int last = std::max(0, n - 2);
  noteCell(9, last, n);
  const int numbers = CountNumbers(chars);
  if (numbers != 10) {
    Add(number, last + 1, Severity::Warning,
        Fill(numbers < 10 ? Tr("数が%1個しかありません（1行に10個。10個目の数として行末の「%2」が読まれます）")
                          : Tr("数が%1個あります（1行に10個。10個目の数として行末の「%2」が読まれます）"),
             {std::to_string(numbers), Joined(chars, static_cast<std::size_t>(last), chars.size())}));
  }
}

void FindingRecorder::NoteFirstLineRejected(const TelemetryStore& store, std::string_view rawText) {
  if (firstLineNoted_) return;
  firstLineNoted_ = true;
  const auto& bytes = store.byteCells;
  if (bytes[0][0].empty()) {
    Add(1, 0, Severity::Error, std::string(Tr("1行目が空行です（データは1行目から書きます）")));
  } else {
    // The 3rd and the 6th character of the text must be blanks: the first
    // line as read (with any blanks at its end).
    const auto chars = Characters(rawText.substr(0, rawText.find("\r\n")));
    const int n = static_cast<int>(chars.size());
    for (int position : {3, 6}) {
      if (CharSlice(rawText, static_cast<std::size_t>(position - 1), 1) == " ") continue;
      if (n < position) {
        Add(1, n + 1, Severity::Error, std::string(Tr("1行目が短すぎます（1行に2桁の16進数を空白1つで区切って10個）")));
        break;
      }
      Add(1, position, Severity::Error, SeparatorText(position, chars[position - 1], true));
    }
  }
  if (bytes[3][0].empty()) NoteFrameRejected(0, 0);
}

void FindingRecorder::NoteFrameRejected(int f, double p0) {
  const int top = f * kRowsPerFrame;
  if (stopLine_ > 0 && stopLine_ <= top + 4) {
    // A blank or short line at or before the second half's first line: the
    // rows after it were never read as numbers.
    Add(stopLine_, 0, Severity::Error,
        stopBlank_
            ? std::string(Tr(kBlankStopError))
            : Fill(Tr("2つ目の数がありません（ここから後は16進数として読まれないため、データ%1を確かめられません）"),
                   {std::to_string(f + 1)}));
  } else if (lines_ < top + 4) {
    Add(top + 1, 0, Severity::Error,
        Fill(Tr("データ%1が%2行しかありません（1データは6行）"), {std::to_string(f + 1), std::to_string(lines_ - top)}));
  } else {
    const bool even = p0 == 0;
    Add(top + 1, 1, Severity::Error,
        Fill(
            even
                ? Tr("データ%1の1行目と4行目がどちらも偶数で始まっています（前半と後半の一方は偶数、他方は奇数のバイトで始まります）")
                : Tr("データ%1の1行目と4行目がどちらも奇数で始まっています（前半と後半の一方は偶数、他方は奇数のバイトで始まります）"),
            {std::to_string(f + 1)}));
    Add(top + 4, 1, Severity::Error,
        Fill(even ? Tr("データ%1の後半（4行目）も偶数で始まっています（行の抜けや重なりを確かめてください）")
                  : Tr("データ%1の後半（4行目）も奇数で始まっています（行の抜けや重なりを確かめてください）"),
             {std::to_string(f + 1)}));
  }
}

void FindingRecorder::NoteShortLastFrame(const TelemetryStore& store, int f) {
  const int top = f * kRowsPerFrame;
  const int lines = lastNonBlank_ - top;
  if (lines >= kRowsPerFrame) return;
  Add(top + 1, 0, Severity::Warning,
      Fill(store.FramePresent(f) ? Tr("データ%1が%2行しかありません（1データは6行。足りない行は00として解析されます）")
                                 : Tr("データ%1が%2行しかありません（1データは6行。このデータは解析されません）"),
           {std::to_string(f + 1), std::to_string(lines)}));
}

std::vector<Finding> FindingRecorder::Take() {
  auto errorAt = [&](int line, int column) {
    return std::any_of(findings_.begin(), findings_.end(), [&](const Finding& f) {
      return f.severity == Severity::Error && f.line == line && f.column == column;
    });
  };
  if (stopLine_ > 0 && !errorAt(stopLine_, 0)) {
    if (!stopBlank_) {
      Add(stopLine_, 0, Severity::Warning, std::string(Tr(kShortStopWarning)));
    } else if (lastNonBlank_ > stopLine_) {
      Add(stopLine_, 0, Severity::Warning, std::string(Tr(kBlankStopWarning)));
    }
  }
  if (firstBeyond_ > 0) {
    Add(firstBeyond_, 0, Severity::Warning,
        Fill(Tr("%1行目から後は解析されません（解析するのは120行、20データまで）"), {std::to_string(firstBeyond_)}));
  }
  // A warning where an error stands says the same thing less plainly.
  std::vector<Finding> findings;
  for (Finding& f : findings_)
    if (f.severity == Severity::Error || !errorAt(f.line, f.column)) findings.push_back(std::move(f));
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  findings_.clear();
  return findings;
}

}  // namespace murelka
