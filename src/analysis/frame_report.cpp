#include "analysis/frame_report.h"

#include <array>
#include <cstring>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/codepage.h"
#include "analysis/decoders.h"
#include "analysis/items.h"
#include "analysis/textcell.h"
#include "analysis/translation.h"

namespace murelka {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// ---------------------------------------------------------------- status words

enum class FlagKind {
  Left,      // left half of a line: no line end
  Right,     // right half: ends the line
  PairLow,   // lower bit of a two-bit rule: its text and a line end when set
  PairHigh,  // higher bit: its text when set; the "both clear" text when neither is
};

struct StatusFlag {
  int frameRow, column, bit;
  FlagKind kind;
  std::string_view setText;    // chosen when the bit is set
  std::string_view clearText;  // chosen when the bit is clear (PairHigh: both bits clear)
};

// The on-board status flags, in report order: four status bytes at the start of
// the frame and the CW telemetry flag in the second half-frame.
constexpr std::array<StatusFlag, 23> kStatusFlags{{
    {0, 0, 1, FlagKind::Left, N_("　メインリレー　　　OFF   :  "), N_("　メインリレー　　　ON    :  ")},
    {0, 0, 2, FlagKind::Right, N_("ＤＣＭ　　　　　　ON"), N_("ＤＣＭ　　　　　　OFF")},
    {0, 0, 3, FlagKind::Left, N_("　ＳＲＡＭ　　　　　ON    :  "), N_("　ＳＲＡＭ　　　　　OFF   :  ")},
    {0, 0, 4, FlagKind::PairLow, N_("パケット　　　　　1200bps"), ""},
    {0, 0, 5, FlagKind::PairHigh, N_("パケット　　　　　9600bps"), N_("パケット　　　　　OFF")},
    {0, 0, 6, FlagKind::Left, N_("　ＪＴＡ　　　　　　ON    :  "), N_("　ＪＴＡ　　　　　　OFF   :  ")},
    {0, 0, 7, FlagKind::Right, N_("ＪＴＤ　　　　　　ON"), N_("ＪＴＤ　　　　　　OFF")},
    {0, 1, 0, FlagKind::Left, N_("　地磁気センサー　　ON    :  "), N_("　地磁気センサー　　OFF   :  ")},
    {0, 1, 1, FlagKind::Right, N_("太陽センサー　　　ON"), N_("太陽センサー　　　OFF")},
    {0, 2, 0, FlagKind::Left, N_("　ＵＶＣ　　　　　　ON    :  "), N_("　ＵＶＣ　　　　　　OFF   :  ")},
    {0, 2, 1, FlagKind::Right, N_("ＵＶＣレベル　　　2"), N_("ＵＶＣレベル　　　1")},
    {0, 2, 2, FlagKind::Left, N_("　ＰＣＵモード　　　MANU  :  "), N_("　ＰＣＵモード　　　AUTO  :  ")},
    {0, 2, 3, FlagKind::PairLow, N_("ＰＣＵレベル　　　2"), ""},
    {0, 2, 4, FlagKind::PairHigh, N_("ＰＣＵレベル　　　3"), N_("ＰＣＵレベル　　　1")},
    {0, 2, 5, FlagKind::Left, N_("　バッテリモード　　TRIC  :  "), N_("　バッテリモード　　FULL  :  ")},
    {0, 2, 6, FlagKind::Right, N_("バッテリロジック　TRIC"), N_("バッテリロジック　FULL")},
    {0, 3, 0, FlagKind::Left, N_("　データ収集モード　ON    :  "), N_("　データ収集モード　---   :  ")},
    {0, 3, 1, FlagKind::Right, N_("データ再生モード　ON"), N_("データ再生モード　---")},
    {0, 3, 2, FlagKind::Left, N_("　パケットモード　　HK    :  "), N_("　パケットモード　　---   :  ")},
    {0, 3, 3, FlagKind::Right, N_("パケットモード　　DATA"), N_("パケットモード　　---")},
    {0, 3, 4, FlagKind::Left, N_("　デジトーカモード　ON    :  "), N_("　デジトーカモード　OFF   :  ")},
    {0, 3, 5, FlagKind::Right, N_("デジタル送信機　　FM"), N_("デジタル送信機　　---")},
    {3, 2, 2, FlagKind::Left, N_("　ＣＷテレメトリ　　ON    :  "), N_("　ＣＷテレメトリ　　OFF   :  ")},
}};

// What a flag writes for its bit (`lowerSet`: the bit below it, for PairHigh).
void AppendFlagText(const StatusFlag& flag, bool set, bool lowerSet, std::string& out) {
  switch (flag.kind) {
    case FlagKind::Left: out.append(Tr(set ? flag.setText : flag.clearText)); break;
    case FlagKind::Right: out.append(Tr(set ? flag.setText : flag.clearText)).append(kCrLf); break;
    case FlagKind::PairLow:
      if (set) out.append(Tr(flag.setText)).append(kCrLf);
      break;
    case FlagKind::PairHigh:
      if (set)
        out.append(Tr(flag.setText)).append(kCrLf);
      else if (!lowerSet)
        out.append(Tr(flag.clearText)).append(kCrLf);
      break;
  }
}

// ---------------------------------------------------------------- report texts

// The number of value cells in a frame's block: one per item, in item order
// (spin period, sun angle, then the analogue channels).
constexpr std::size_t kBlockCells = kItemCount;

// The fixed texts of a frame's block, in the encoding of the report: a block is
// these texts with the value cells (ASCII, the same in every encoding) set in.
// Derived once from the tables above, so that a frame costs a few dozen copies.
struct ReportTexts {
  // A run of flags of one status byte up to the end of a line: its text for
  // each combination of the run's bits (bit j of the index: flag j is set).
  struct StatusRun {
    int frameRow, column;
    std::vector<int> bits;
    std::vector<std::string> texts;
    std::array<std::uint8_t, 256> combinationOf;  // the index for each byte value
    std::size_t longest = 0;
  };
  // A value line: label, kCellWidth blanks where the cell goes, unit, CR LF.
  struct ValueLine {
    std::string text;
    std::size_t cellAt;
  };

  std::array<std::string, kMaxFrames> headers;
  std::vector<StatusRun> status;
  std::string crLf;
  std::array<ValueLine, kItemCount> values;  // by item number
  // The block after the status lines, cut at its value cells: between[0] comes
  // before the first cell, between[i] after cell i-1 (the last one ends the block).
  std::array<std::string, kBlockCells + 1> between;
  std::size_t longestBlock = 0;  // with cells of kCellWidth characters
};

ReportTexts MakeReportTexts(std::string (*encode)(std::string_view)) {
  ReportTexts texts;
  for (int f = 0; f < kMaxFrames; ++f)
    texts.headers[f] = encode(FrameHeading(f));
  // A run ends with the flag that ends a line (Right, PairHigh) or where the
  // byte changes; a PairHigh's partner, the PairLow before it, is in its run.
  for (std::size_t i = 0; i < kStatusFlags.size();) {
    std::size_t end = i + 1;
    while (end < kStatusFlags.size() && kStatusFlags[end].frameRow == kStatusFlags[i].frameRow &&
           kStatusFlags[end].column == kStatusFlags[i].column && kStatusFlags[end - 1].kind != FlagKind::Right &&
           kStatusFlags[end - 1].kind != FlagKind::PairHigh)
      ++end;
    ReportTexts::StatusRun run{kStatusFlags[i].frameRow, kStatusFlags[i].column, {}, {}, {}, 0};
    for (std::size_t j = i; j < end; ++j) run.bits.push_back(kStatusFlags[j].bit);
    for (unsigned combination = 0; combination < (1U << run.bits.size()); ++combination) {
      std::uint64_t byte = 0;
      for (std::size_t j = 0; j < run.bits.size(); ++j)
        if ((combination >> j) & 1U) byte |= std::uint64_t{1} << run.bits[j];
      std::string text;
      for (std::size_t j = i; j < end; ++j) {
        const StatusFlag& flag = kStatusFlags[j];
        AppendFlagText(flag, Bit(byte, flag.bit), flag.bit > 0 && Bit(byte, flag.bit - 1), text);
      }
      run.texts.push_back(encode(text));
      run.longest = std::max(run.longest, run.texts.back().size());
    }
    for (unsigned value = 0; value < 256; ++value) {
      unsigned combination = 0;
      for (std::size_t j = 0; j < run.bits.size(); ++j)
        combination |= static_cast<unsigned>(Bit(value, run.bits[j])) << j;
      run.combinationOf[value] = static_cast<std::uint8_t>(combination);
    }
    texts.status.push_back(std::move(run));
    i = end;
  }
  texts.crLf = encode(kCrLf);
  auto line = [&](std::string_view label, std::string_view unit) {
    const std::string encodedLabel = encode(label);
    std::string text = encodedLabel;
    text.append(kCellWidth, ' ').append(encode(unit)).append(encode(kCrLf));
    return ReportTexts::ValueLine{std::move(text), encodedLabel.size()};
  };
  for (const ItemInfo& item : kItems)
    texts.values[item.k] = line(Tr(item.reportLabel), " [" + std::string(item.unit) + "]");
  // The status lines end with a line end of their own (the CW telemetry line
  // has no right half); the value lines follow, and a blank line ends the block.
  texts.between[0] = texts.crLf;
  for (std::size_t i = 0; i < kBlockCells; ++i) {
    const ReportTexts::ValueLine& line = texts.values[i];
    texts.between[i].append(line.text, 0, line.cellAt);
    texts.between[i + 1].append(line.text, line.cellAt + kCellWidth);
  }
  texts.between[kBlockCells].append(texts.crLf);
  std::size_t longestHeader = 0;
  for (const auto& header : texts.headers) longestHeader = std::max(longestHeader, header.size());
  texts.longestBlock = longestHeader + kBlockCells * kCellWidth;
  for (const auto& run : texts.status) texts.longestBlock += run.longest;
  for (const auto& piece : texts.between) texts.longestBlock += piece.size();
  return texts;
}

std::string AsUtf8(std::string_view text) { return std::string(text); }
std::string AsCp932(std::string_view text) { return Utf8ToCp932(text); }

// Made once for each language and encoding asked for (a program speaks one
// language; a test may try more).
const ReportTexts& TextsFor(ReportEncoding encoding) {
  static std::map<std::pair<std::string_view, ReportEncoding>, ReportTexts> made;
  static const ReportTexts* last = nullptr;
  static std::pair<std::string_view, ReportEncoding> lastKey;
  const std::pair<std::string_view, ReportEncoding> key{CurrentLanguage(), encoding};
  if (last != nullptr && key == lastKey) return *last;
  auto found = made.find(key);
  if (found == made.end())
    found = made.emplace(key, MakeReportTexts(encoding == ReportEncoding::Cp932 ? AsCp932 : AsUtf8)).first;
  lastKey = key;
  last = &found->second;
  return *last;
}

// The status texts of a frame, one per run.
const std::string& StatusRunText(const TelemetryStore& store, int f, const ReportTexts::StatusRun& run) {
  const std::uint64_t value = ByteBits(store, f, run.frameRow, run.column);
  if (value < 256) return run.texts[run.combinationOf[value]];
  unsigned combination = 0;
  for (std::size_t j = 0; j < run.bits.size(); ++j) combination |= static_cast<unsigned>(Bit(value, run.bits[j])) << j;
  return run.texts[combination];
}

// Copies `text` to `out`; returns the end of the copy.
char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}


}  // namespace

void AppendFrameReport(TelemetryStore& store, int f, ReportEncoding encoding, std::string& report) {
  const ReportTexts& texts = TextsFor(encoding);
  // The value cells first (they fill the store), then the block, put together
  // on the stack and appended in one piece.
  std::array<const std::string*, kBlockCells> cells;
  cells[0] = &SpinPeriodCell(store, f);
  cells[1] = &SunAngleCell(store, f);
  AnalogCells(store, f, cells.data() + kFirstChannel);
  std::size_t room = texts.longestBlock;
  for (const std::string* cell : cells) room += cell->size() > kCellWidth ? cell->size() - kCellWidth : 0;
  char onStack[4096];  // a block is about 2.3 KB
  std::string onHeap;
  char* const block = room <= sizeof onStack ? onStack : (onHeap.resize(room), onHeap.data());
  char* out = Put(block, texts.headers[f]);
  for (const ReportTexts::StatusRun& run : texts.status) out = Put(out, StatusRunText(store, f, run));
  for (std::size_t i = 0; i < kBlockCells; ++i) {
    out = Put(out, texts.between[i]);
    const std::string& cell = *cells[i];
    if (cell.size() == kCellWidth) {  // always so for the cells the decoders write
      std::memcpy(out, cell.data(), kCellWidth);
      out += kCellWidth;
    } else {
      out = Put(out, cell);
    }
  }
  out = Put(out, texts.between[kBlockCells]);
  report.append(block, static_cast<std::size_t>(out - block));
}

}  // namespace murelka
