// Any bytes as a dump: the analysis, the report, every bar chart and the CSV
// must hold their shape, whatever the input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/csv.h"
#include "analysis/cw.h"
#include "analysis/items.h"
#include "analysis/textcell.h"
#include "analysis/chart_text.h"
#include "analysis/codepage.h"
#include "fuzz_support.h"

namespace {

using namespace murelka;

// Every line ends in CR LF: no lone CR or LF, and the text ends with CR LF.
void RequireCrLfLines(std::string_view text, const char* what) {
  if (text.empty()) return;
  Require(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n", what);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') Require(i + 1 < text.size() && text[i + 1] == '\n', what);
    if (text[i] == '\n') Require(i > 0 && text[i - 1] == '\r', what);
  }
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// The frame labels of one chart section, in order.
std::vector<std::string_view> FrameLabels(const std::vector<std::string_view>& lines, std::size_t from,
                                          std::size_t to) {
  std::vector<std::string_view> labels;
  for (std::size_t i = from; i < to; ++i)
    if (lines[i].substr(0, 7) == " ( Data") labels.push_back(lines[i].substr(0, 11));
  return labels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TelemetryStore store;  // one store for the run, as in the program
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const AnalysisOutcome outcome = RunAnalysis(store, bytes);
  // A UTF-16 file is read as its UTF-8 text: lines and the CW test are the text's.
  std::string fromUtf16;
  const std::string_view dump = Utf16AsUtf8(bytes, fromUtf16);
  size = dump.size();
  if (IsCwCopy(dump)) {
    // A CW beacon copy is read as one (its shape is fuzz_cw's to check).
    TelemetryStore fresh;
    Require(outcome.report == RunCwAnalysis(fresh, dump).report, "a CW copy is read as one");
    return 0;
  }
  for (bool held : store.ItemHeld) Require(held, "a dump holds every item");

  // Findings: errors exactly when the dump is rejected, each at a line of the
  // file, in order of lines.
  Require(outcome.accepted == !HasErrors(outcome.findings), "errors exactly for a rejected dump");
  int dumpLines = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (dump[i] == '\n' || (dump[i] == '\r' && (i + 1 == size || dump[i + 1] != '\n'))) ++dumpLines;
  }
  if (size > 0 && dump.back() != '\n' && dump.back() != '\r') ++dumpLines;
  for (std::size_t i = 0; i < outcome.findings.size(); ++i) {
    const Finding& f = outcome.findings[i];
    Require(f.line >= 1 && f.line <= dumpLines && f.column >= 0 && !f.text.empty(),
            "a finding stands at a line of the dump");
    Require(i == 0 || outcome.findings[i - 1].line <= f.line, "findings in order of lines");
  }

  if (!outcome.accepted) {
    Require(outcome.report.empty() && outcome.rawText.empty(), "a rejected dump has no texts");
    for (const auto& row : store.byteCells)
      for (const auto& cell : row) Require(cell.empty(), "a rejected dump leaves the byte grid empty");
    for (const auto& row : store.valueCells)
      for (const auto& cell : row) Require(cell == "        ", "a rejected dump leaves the value grid blank");
    return 0;
  }

  // CR LF, a CR alone and a LF alone all end a line: the raw text has CR LF line ends only.
  RequireCrLfLines(outcome.rawText, "raw text lines end in CR LF");
  RequireCrLfLines(outcome.report, "report lines end in CR LF");
  for (const auto& row : store.valueCells)
    for (const auto& cell : row) Require(CharCount(cell) == kCellWidth, "value cells hold 8 characters");

  // The report: blocks for frames 1 to LastFrame + 1, in order, of 38 to 40 lines.
  int frames = 0;
  while (frames < kMaxFrames && store.FramePresent(frames)) ++frames;
  const auto lines = Lines(outcome.report);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i)
    if (lines[i] == "-----------" && lines[i + 2] == "-----------") starts.push_back(i);
  Require(static_cast<int>(starts.size()) == frames, "one block per present frame");
  if (frames > 0) Require(store.LastFrame == frames - 1, "LastFrame is the last reported frame");
  starts.push_back(lines.size());
  for (int f = 0; f < frames; ++f) {
    Require(lines[starts[f] + 1] == " データ " + std::to_string(f + 1), "blocks are numbered in order");
    const std::size_t length = starts[f + 1] - starts[f];
    Require(length >= 38 && length <= 40, "a block has 38 to 40 lines");
    Require(lines[starts[f + 1] - 1].empty(), "a block ends with an empty line");
    Require(CharCount(store.SpinData[f]) == kCellWidth && CharCount(store.SunData[f]) == kCellWidth,
            "spin and sun cells hold 8 characters");
  }

  // Bar charts: every section lists the same frames, in both forms.
  const std::string all = BuildAllItemsChart(store);
  RequireCrLfLines(all, "chart lines end in CR LF");
  const auto chartLines = Lines(all);
  std::vector<std::size_t> headings;
  for (std::size_t i = 0; i < chartLines.size(); ++i)
    if (i == 0 || chartLines[i - 1].empty()) headings.push_back(i);
  Require(headings.size() == kMenuOrder.size(), "the all-items chart has 21 sections");
  headings.push_back(chartLines.size() + 1);
  std::vector<std::string_view> reference;
  for (std::size_t s = 0; s < kMenuOrder.size(); ++s) {
    const auto labels = FrameLabels(chartLines, headings[s], headings[s + 1] - 1);
    Require(static_cast<int>(labels.size()) == frames, "a section lists every present frame");
    if (s == 0) reference = labels;
    Require(labels == reference, "all sections list the same frames");
    const std::string single = BuildItemChart(store, kItems[kMenuOrder[s]]);
    RequireCrLfLines(single, "single chart lines end in CR LF");
    const auto singleLines = Lines(single);
    Require(FrameLabels(singleLines, 0, singleLines.size()) == reference, "single chart lists the same frames");
  }

  const std::string csv = BuildCsv(store);
  RequireCrLfLines(csv, "CSV lines end in CR LF");
  const auto csvLines = Lines(csv);
  Require(static_cast<int>(csvLines.size()) == frames + 1, "CSV has a header and one line per frame");
  for (std::size_t i = 0; i < csvLines.size(); ++i) {
    Require(std::count(csvLines[i].begin(), csvLines[i].end(), ',') == kItemCount,
            "a CSV line has the frame and the 23 items");
    if (i > 0) Require(csvLines[i].substr(0, csvLines[i].find(',')) == std::to_string(i), "CSV frames in order");
  }

  // Each item's maximum is the greatest of its value texts over the frames.
  if (frames > 0) {
    for (const ItemInfo& item : kItems) {
      std::string_view greatest = ItemValueText(store, item, 0);
      for (int f = 1; f < frames; ++f) greatest = std::max(greatest, std::string_view(ItemValueText(store, item, f)));
      Require(store.ItemMax[item.k] == greatest, "an item's maximum is its greatest value text");
    }
  }

  // Nothing of the dump before leaks into this one: a store that saw nothing
  // else gives the same texts.
  TelemetryStore fresh;
  const AnalysisOutcome again = RunAnalysis(fresh, bytes);
  Require(again.accepted && again.rawText == outcome.rawText && again.report == outcome.report,
          "the analysis does not depend on the dump before");
  // (A dump without frames leaves LastFrame as it was; no view is shown for it.)
  if (frames > 0)
    Require(BuildAllItemsChart(fresh) == all && BuildCsv(fresh) == csv, "the charts do not depend on the dump before");
  return 0;
}
