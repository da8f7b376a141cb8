// Any bytes as a CW copy: the reading and the report must hold their shape,
// whatever the input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/cw.h"
#include "analysis/items.h"
#include "analysis/textcell.h"
#include "fuzz_support.h"

namespace {

using namespace murelka;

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

int LineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
  return lines;
}

void CheckCopy(std::string_view bytes) {
  const std::string text = DumpText(bytes);
  const CwCopy copy = ReadCwCopy(text);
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
    for (int byte : frame.bytes) Require(byte == kCwUnknown || (byte >= 0 && byte <= 255), "a channel is a byte or unknown");
  }

  static TelemetryStore store;
  int frames = -1;
  const AnalysisOutcome outcome = RunCwAnalysis(store, bytes, ReportEncoding::Utf8, &frames);
  Require(outcome.accepted && frames == static_cast<int>(copy.frames.size()), "every copy is read");
  Require(outcome.findings == copy.findings, "the analysis says what the reading found");
  for (int f = 0; f < kMaxFrames; ++f) Require(!store.FramePresent(f), "a CW copy fills no PSK frame");
  // One block per frame: heading (3), 13 decoded channels, the undecoded ones, a blank line.
  const auto report = Lines(outcome.report);
  Require(report.size() == copy.frames.size() * 18, "a block has 18 lines");
  for (std::size_t f = 0; f < copy.frames.size(); ++f) {
    const auto* block = &report[f * 18];
    Require(block[1] == " データ " + std::to_string(f + 1), "blocks are numbered in order");
    Require(block[17].empty(), "a block ends with an empty line");
    std::size_t line = 3;
    for (const ItemInfo& item : kItems) {
      for (int c = 0; c < kCwChannelCount; ++c) {
        if (kCwChannels[c].item != item.k) continue;
        const std::string_view shown = block[line++];
        Require(shown.starts_with(item.reportLabel), "decoded channels in the report's order");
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
  int again = -1;
  TelemetryStore fresh;
  Require(RunCwAnalysis(fresh, bytes, ReportEncoding::Utf8, &again).report == outcome.report,
          "the analysis depends on the copy only");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckCopy(bytes);
  // The same bytes after a first HI line, as most copies begin.
  const std::string copy = "HI " + std::string(bytes);
  Require(IsCwCopy(copy), "a text that begins with HI is a CW copy");
  CheckCopy(copy);
  return 0;
}
