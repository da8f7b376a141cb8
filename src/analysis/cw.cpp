#include "analysis/cw.h"

#include <algorithm>
#include <cstdio>

#include "analysis/capture_words.h"
#include "analysis/codepage.h"
#include "analysis/items.h"
#include "analysis/textcell.h"
#include "analysis/translation.h"

namespace murelka {

namespace {

// The lines of a text: CR LF, a CR alone or a LF alone end a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n' && (pos == end || text[pos - 1] == '\r')) ++pos;
  }
  return lines;
}

int HexValue(char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; }

bool IsHi(std::string_view token) {
  return token.size() == 2 && (token[0] == 'H' || token[0] == 'h') && (token[1] == 'I' || token[1] == 'i');
}

// A line of the copy itself rather than a note around it (a date, a call
// sign, a greeting): more than half of its words are two characters long
// (HI, numbers, numbers copied wrong) and at most a quarter are longer.
// (Counted without making the words: every analysis asks it of a first line.)
bool IsCopyLine(std::string_view line) {
  std::size_t words = 0, pairs = 0, longer = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (IsWordSeparator(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !IsWordSeparator(line[end])) ++end;
    const std::size_t length = CharCount(line.substr(i, end - i));
    ++words;
    pairs += length == 2;
    longer += length > 2;
    i = end;
  }
  return 2 * pairs > words && 4 * longer <= words;
}


}  // namespace

bool IsCwCopy(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  // Line by line up to the first line of numbers that decides (for a dump,
  // its first line); the empty line between a CR and its LF decides nothing.
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    // The first word, from the line's start; a comment line decides nothing.
    if (line.empty() || line[0] == '#' || IsWordSeparator(line[0]) || !IsCopyLine(line)) continue;
    const std::string_view first = line.substr(0, std::min(line.find_first_of(" \t,"), line.size()));
    if (IsHi(first)) return true;
    if (IsHexPair(first)) return false;
  }
  return false;
}

CwCopy ReadCwCopy(std::string_view text) {
  CwCopy copy;
  std::vector<Finding>& findings = copy.findings;
  auto warn = [&](int line, int column, std::string what) {
    findings.push_back({line, column, Severity::Warning, std::move(what)});
  };
  bool seenHi = false;
  int firstSkipped = 0;            // the first line with anything before the first HI
  int hiLine = 0;                  // the line of the last HI
  int runLine = 0, runColumn = 0;  // where the last run of HI began
  bool afterHi = false;            // a HI and no channel since
  bool open = false;               // the last frame takes channels
  bool beyondNoted = false, extraNoted = false;
  int count = 0;  // channels of the last frame so far
  auto close = [&] {
    if (open && count < kCwChannelCount) {
      const std::string first(kCwChannels[count].name);
      warn(copy.frames.back().line, 0,
           Fill(count + 1 == kCwChannelCount ? Tr("データ%1は数が%2個しかありません（%3は不明とします）")
                                             : Tr("データ%1は数が%2個しかありません（%3〜6Dは不明とします）"),
                {std::to_string(static_cast<int>(copy.frames.size())), std::to_string(count), first}));
    }
    open = false;
  };
  const auto lines = SplitLines(text);
  for (std::size_t n = 0; n < lines.size() && !beyondNoted; ++n) {
    const int number = static_cast<int>(n) + 1;
    // A comment (the decoder of recordings heads its copy with one): not a note, no warning.
    if (lines[n].starts_with('#')) continue;
    const auto tokens = CaptureWords(lines[n]);
    if (tokens.empty()) continue;
    // Notes around the frames are not read: before the first HI line, and
    // after it every line that is not one of numbers.
    if (!IsCopyLine(lines[n]) || (!seenHi && (!IsHi(tokens.front().text) || tokens.front().column != 1))) {
      if (seenHi)
        warn(number, 0, std::string(Tr("HIと2桁の16進数の行ではないので読み飛ばします")));
      else if (firstSkipped == 0)
        firstSkipped = number;
      continue;
    }
    seenHi = true;
    for (const CaptureWord& token : tokens) {
      if (IsHi(token.text)) {
        close();
        if (!afterHi) runLine = number, runColumn = token.column;
        hiLine = number;
        afterHi = true;
        continue;
      }
      if (afterHi) {
        afterHi = false;
        if (static_cast<int>(copy.frames.size()) == kMaxFrames) {
          // The 21st frame may start inside a line that holds earlier ones.
          const bool inLine = runColumn > 1;
          warn(runLine, inLine ? runColumn : 0,
               inLine ? Fill(Tr("%1行目%2文字目から後は解析されません（解析するのは20データまで）"),
                             {std::to_string(runLine), std::to_string(runColumn)})
                      : Fill(Tr("%1行目から後は解析されません（解析するのは20データまで）"), {std::to_string(runLine)}));
          beyondNoted = true;
          break;
        }
        CwFrame frame;
        frame.line = hiLine;
        frame.bytes.fill(kCwUnknown);
        copy.frames.push_back(frame);
        open = true;
        extraNoted = false;
        count = 0;
      }
      if (!open) {
        if (!extraNoted && !copy.frames.empty()) {
          warn(number, token.column,
               Fill(Tr("データ%1の25個目からの数は読みません（1データは24個。次のHIまで読み飛ばします）"),
                    {std::to_string(static_cast<int>(copy.frames.size()))}));
          extraNoted = true;
        }
        continue;
      }
      const std::string_view t = token.text;
      if (IsHexPair(t)) {
        copy.frames.back().bytes[count] = 16 * HexValue(t[0]) + HexValue(t[1]);
      } else {
        warn(number, token.column,
             Fill(Tr("「%1」は2桁の16進数ではありません（%2は不明とします）"), {t, kCwChannels[count].name}));
      }
      if (++count == kCwChannelCount) open = false;
    }
  }
  close();
  if (firstSkipped > 0)
    warn(firstSkipped, 0, std::string(Tr("最初のHIより前の行は読み飛ばします（CWの記録はHIから読みます）")));
  if (copy.frames.empty() && hiLine > 0)
    warn(hiLine, 0, std::string(Tr("HIの後に数がありません（解析するデータがありません）")));
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return copy;
}

namespace {

// Frame f of a CW copy into the store: channel c's byte (its decimal text, or
// "--") into byte row 6f + c / 10, column c % 10, so that the frame is present;
// each decoded channel's value into its item's value cell.
void StoreCwFrame(TelemetryStore& store, const CwFrame& frame, int f) {
  for (int c = 0; c < kCwChannelCount; ++c) {
    const int byte = frame.bytes[c];
    store.byteCells[f * kRowsPerFrame + c / kGridColumns][c % kGridColumns] =
        byte == kCwUnknown ? std::string("--") : std::to_string(byte);
    if (kCwChannels[c].item < 0) continue;
    const ItemInfo& item = kItems[kCwChannels[c].item];
    std::string& cell = ValueCell(store, item, f);
    if (byte == kCwUnknown)
      cell = kUnknownValueCell;
    else
      FormatCell(EngineeringValue(item, byte), cell);
  }
}

// The block of frame f of the report, from the store: its heading, the
// decoded channels' value cells in the PSK report's order and layout, the
// undecoded channels as read, a blank line (UTF-8).
std::string CwFrameReport(const TelemetryStore& store, const CwFrame& frame, int f) {
  std::string block = FrameHeading(f);
  // Item order is the PSK report's.
  for (const ItemInfo& item : kItems) {
    if (!store.ItemHeld[item.k]) continue;
    block.append(Tr(item.reportLabel)).append(ItemValueText(store, item, f));
    block.append(" [").append(item.unit).append("]\r\n");
  }
  block.append(Tr("　未換算　　　　　　　　　　"));
  for (int c = 0; c < kCwChannelCount; ++c) {
    if (kCwChannels[c].item >= 0) continue;
    char value[4] = "--";
    if (frame.bytes[c] != kCwUnknown) std::snprintf(value, sizeof value, "%02X", frame.bytes[c]);
    block.append(" ").append(kCwChannels[c].name).append(":").append(value);
  }
  block.append("\r\n\r\n");
  return block;
}

}  // namespace

AnalysisOutcome RunCwAnalysis(TelemetryStore& store, std::string_view bytes, ProgressSink* progress,
                              ReportEncoding encoding) {
  const std::string text = DumpText(bytes);
  CwCopy copy = ReadCwCopy(text);
  const int frames = static_cast<int>(copy.frames.size());
  store.ClearGrids();
  const std::string blank(kCellWidth, ' ');
  store.SpinData.fill(blank);
  store.SunData.fill(blank);
  store.ItemHeld.fill(false);
  for (const CwChannel& channel : kCwChannels)
    if (channel.item >= 0) store.ItemHeld[channel.item] = true;
  store.FrameCount = static_cast<std::int16_t>(frames);
  store.LastFrame = 0;

  AnalysisOutcome outcome;
  outcome.accepted = true;
  outcome.findings = std::move(copy.findings);
  for (std::string_view line : SplitLines(text)) outcome.rawText.append(line).append("\r\n");
  std::string report;
  for (int f = 0; f < frames; ++f) {
    StoreCwFrame(store, copy.frames[f], f);
    report += CwFrameReport(store, copy.frames[f], f);
    store.LastFrame = static_cast<std::int16_t>(f);
    if (progress) progress->FrameReported(f, frames);
  }
  // Each item's maximum: the greatest of its known values (none: empty).
  for (const ItemInfo& item : kItems) {
    store.ItemMax[item.k].clear();
    bool known = false;
    for (int f = 0; f < frames && store.ItemHeld[item.k]; ++f) {
      const std::string& cell = ItemValueText(store, item, f);
      if (cell == kUnknownValueCell) continue;
      store.OfferItemMax(item.k, known ? f : 0, cell);  // the first known value sets it
      known = true;
    }
  }
  outcome.report = encoding == ReportEncoding::Cp932 ? Utf8ToCp932(report) : std::move(report);
  return outcome;
}

}  // namespace murelka
