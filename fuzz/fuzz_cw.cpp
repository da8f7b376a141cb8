// Any bytes as a CW copy: the reading and the report must hold their shape,
// whatever the input.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/codepage.h"
#include "analysis/csv.h"
#include "analysis/cw.h"
#include "analysis/items.h"
#include "analysis/textcell.h"
#include "analysis/chart_text.h"
#include "fuzz_support.h"

namespace {

using namespace murelka;

// Splits report text at each CR LF and requires every line, the last one included, to end in CR
// LF; empty text gives no lines. For example, "a\r\nb\r\n" gives "a" and "b", while "a\r\nb" fails
// the check.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    Require(end != std::string_view::npos, "report lines end in CR LF");
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Counts lines as a reader of the copy sees them: each LF, and each CR not followed by LF, so that
// CR LF counts once, plus one for a last line with no ending. For example, "a\r\nb\rc" counts the
// LF, the lone CR and the unended "c", which gives 3.
int LineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
  return lines;
}

// The store after the copy: its frames present, each decoded channel's value
// (or the unknown cell) in its item's cell, the charts and the CSV with the
// items of the channels only, no number where the copy gives none.
void CheckStore(const CwCopy& copy, int frames, const TelemetryStore& store) {
  // Exactly the first `frames` slots are present, across all kMaxFrames.
  for (int f = 0; f < kMaxFrames; ++f) Require(store.FramePresent(f) == (f < frames), "the frames are present");
  // With no frame, LastFrame is left unchecked.
  if (frames > 0) Require(store.LastFrame == frames - 1, "LastFrame is the last frame");
  for (const auto& row : store.valueCells)
    for (const auto& cell : row) Require(CharCount(cell) == kCellWidth, "value cells hold 8 characters");
  // Marks the items that some channel decodes into; a channel whose item is negative feeds none.
  bool held[kItemCount] = {};
  for (int c = 0; c < kCwChannelCount; ++c) {
    const int k = kCwChannels[c].item;
    if (k < 0) continue;
    held[k] = true;
    // Starts empty and grows by string comparison of formatted cells, so an item whose values are
    // all unknown must keep an empty maximum.
    std::string greatest;
    for (int f = 0; f < frames; ++f) {
      const std::string& cell = ItemValueText(store, kItems[k], f);
      if (copy.frames[f].bytes[c] == kCwUnknown) {
        Require(cell == kUnknownValueCell && !HoldsValue(store, kItems[k], f), "an unknown channel has no value");
        Require(MarkCount(cell, kItems[k]) == 0, "an unknown channel gets no marks");
      } else {
        std::string expected;
        FormatCell(EngineeringValue(kItems[k], copy.frames[f].bytes[c]), expected);
        Require(cell == expected && HoldsValue(store, kItems[k], f), "a decoded channel's value is in its cell");
        greatest = std::max(greatest, cell);
      }
    }
    Require(store.ItemMax[k] == greatest, "an item's maximum is its greatest known value");
  }
  // No item outside the channels' items may be held.
  for (int k = 0; k < kItemCount; ++k) Require(store.ItemHeld[k] == held[k], "the items of the channels are held");

  const std::string csvText = BuildCsv(store);
  const auto csv = Lines(csvText);
  Require(static_cast<int>(csv.size()) == frames + 1, "CSV has a header and one line per frame");
  for (std::size_t i = 1; i < csv.size(); ++i) {
    std::vector<std::string_view> cells;
    // The last cell takes the rest of the line once find gives npos, so "1,,2" yields three cells
    // with an empty middle one.
    for (std::size_t pos = 0;;) {
      const std::size_t comma = csv[i].find(',', pos);
      cells.push_back(csv[i].substr(pos, comma - pos));
      if (comma == std::string_view::npos) break;
      pos = comma + 1;
    }
    Require(cells.size() == kItemCount + 1, "a CSV line has the frame and the 23 items");
    for (int k = 0; k < kItemCount; ++k)
      Require(cells[k + 1].empty() == !HoldsValue(store, kItems[k], static_cast<int>(i) - 1),
              "an empty CSV cell exactly where the copy gives no value");
  }

  const std::string chartText = BuildAllItemsChart(store);
  const auto chart = Lines(chartText);
  std::vector<std::string_view> headings;
  // A section heading is the first line or any line after an empty separator.
  for (std::size_t i = 0; i < chart.size(); ++i)
    if (i == 0 || chart[i - 1].empty()) headings.push_back(chart[i]);
  std::vector<std::string_view> expected;
  for (int k : kMenuOrder)
    if (held[k]) expected.push_back(kItems[k].barHeading);
  Require(headings == expected, "the all-items chart lists the charted items of the channels");
  // Each section holds its heading, one line per frame and a blank separator, less the final
  // separator. With 2 items and 3 frames that is 2 * 5 - 1 = 9 lines.
  Require(chart.size() == expected.size() * (frames + 2) - 1, "a section has its heading and a line per frame");
}

void CheckCopy(std::string_view bytes) {
  const std::string text = DumpText(bytes);
  const CwCopy copy = ReadCwCopy(text);
  // Findings' line numbers refer to the dumped text, so it is counted rather than the raw bytes.
  const int lines = LineCount(text);
  Require(copy.frames.size() <= static_cast<std::size_t>(kMaxFrames), "at most 20 frames");
  for (std::size_t i = 0; i < copy.findings.size(); ++i) {
    const Finding& f = copy.findings[i];
    Require(f.severity == Severity::Warning, "a CW copy has warnings only");
    Require(f.line >= 1 && f.line <= lines && f.column >= 0 && !f.text.empty(), "a finding stands at a line");
    Require(i == 0 || copy.findings[i - 1].line <= f.line, "findings in order of lines");
  }
  int previous = 0;
  for (const CwFrame& frame : copy.frames) {
    Require(frame.line >= previous && frame.line >= 1 && frame.line <= lines, "frames in order of lines");
    previous = frame.line;
    for (int byte : frame.bytes)
      Require(byte == kCwUnknown || (byte >= 0 && byte <= 255), "a channel is a byte or unknown");
  }

  // Static, so it carries state from earlier inputs; the fresh store below shows that none of it
  // leaks into the results.
  static TelemetryStore store;
  const AnalysisOutcome outcome = RunCwAnalysis(store, bytes);
  const int frames = static_cast<int>(copy.frames.size());
  Require(outcome.accepted, "every copy is read");
  Require(outcome.findings == copy.findings, "the analysis says what the reading found");
  CheckStore(copy, frames, store);
  // One block per frame: heading (3), 13 decoded channels, the undecoded ones, a blank line.
  const auto report = Lines(outcome.report);
  Require(report.size() == copy.frames.size() * 18, "a block has 18 lines");
  for (std::size_t f = 0; f < copy.frames.size(); ++f) {
    const auto* block = &report[f * 18];
    Require(block[1] == " データ " + std::to_string(f + 1), "blocks are numbered in order");
    Require(block[17].empty(), "a block ends with an empty line");
    // Walks the items in table order and, within each, the channels that map to it, so the report
    // follows the item table rather than the channel order.
    std::size_t line = 3;
    for (const ItemInfo& item : kItems) {
      for (int c = 0; c < kCwChannelCount; ++c) {
        if (kCwChannels[c].item != item.k) continue;
        const std::string_view shown = block[line++];
        Require(shown.starts_with(item.reportLabel), "decoded channels in the report's order");
        // The cell is the kCellWidth bytes that follow the label.
        const std::string_view cell = shown.substr(item.reportLabel.size(), kCellWidth);
        const int byte = copy.frames[f].bytes[c];
        if (byte == kCwUnknown) {
          Require(TrimBlanks(cell) == "--", "an unknown channel is shown as --");
        } else {
          std::string expected;
          FormatCell(EngineeringValue(item, byte), expected);
          Require(cell == expected, "a decoded channel shows its calibrated value");
        }
      }
    }
    Require(block[16].find("1A:") != std::string_view::npos && block[16].find("6D:") != std::string_view::npos,
            "the undecoded channels are listed");
  }
  // A new store must give the same report, CSV, chart and maxima as the reused one.
  TelemetryStore fresh;
  Require(RunCwAnalysis(fresh, bytes).report == outcome.report, "the analysis depends on the copy only");
  Require(BuildCsv(fresh) == BuildCsv(store) && BuildAllItemsChart(fresh) == BuildAllItemsChart(store) &&
              fresh.ItemMax == store.ItemMax,
          "the store depends on the copy only");
}

}  // namespace

// Checks each input twice, once raw and once behind a HI line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckCopy(bytes);
  // The same bytes after a first HI line, as most copies begin.
  const std::string copy = "HI HI\n" + std::string(bytes);
  // Whatever follows, the HI line alone must make the text count as a copy.
  Require(IsCwCopy(copy), "a text that begins with a HI line is a CW copy");
  CheckCopy(copy);
  return 0;
}
