#include "analysis/analysis.h"

#include <string>

#include "analysis/codepage.h"
#include "analysis/cw.h"
#include "analysis/reader.h"
#include "analysis/textcell.h"
#include "analysis/translation.h"

namespace murelka {

AnalysisOutcome RunAnalysis(TelemetryStore& store, std::string_view dumpBytes, ProgressSink* progress,
                            ReportEncoding encoding) {
  std::string fromUtf16;
  dumpBytes = Utf16AsUtf8(dumpBytes, fromUtf16);
  if (IsCwCopy(dumpBytes)) return RunCwAnalysis(store, dumpBytes, progress, encoding);
  store.ItemHeld.fill(true);
  AnalysisOutcome outcome;
  // A UTF-8 byte order mark (as Windows editors write one) is not text.
  std::string_view text = dumpBytes;
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  std::string converted;  // plain ASCII is read as it is
  const bool ascii = IsAsciiText(text);
  if (!ascii) text = converted = DumpText(dumpBytes);
  // Every analysis starts from empty grids, so no row of an earlier, longer dump
  // can stand in for a frame of this one: the rows read are all written, the
  // others emptied.
  int rowsStored = 0;
  FindingRecorder findings;
  std::string raw = ReadAndConvertDumpText(store, text, rowsStored, ascii, &findings);
  store.ClearGrids(rowsStored);
  const bool passed = CheckFrames(store, raw, &findings);
  outcome.findings = findings.Take();
  if (!passed) {
    store.ClearGrids();
    return outcome;
  }
  outcome.accepted = true;
  outcome.rawText = std::move(raw);
  std::string& report = outcome.report;
  report.reserve(2560 * kMaxFrames);  // a frame's block is about 2.3 KB
  for (int f = 0; f < kMaxFrames && store.FramePresent(f); ++f) {
    AppendFrameReport(store, f, encoding, report);
    store.LastFrame = static_cast<std::int16_t>(f);
    if (progress) progress->FrameReported(f, store.FrameCount);
  }
  return outcome;
}

std::string FrameHeading(int f) {
  return "-----------\r\n" + Fill(Tr(" データ %1"), {std::to_string(f + 1)}) + "\r\n-----------\r\n";
}

ProgressStep ComputeProgressStep(int frameIndex, int frameCount, int frameWidth) {
  if (frameCount <= 0) return {100, frameWidth};  // no count to scale by: show it full
  const double frames = frameIndex + 1;
  return {static_cast<int>(RoundHalfEven(frames * 100.0 / frameCount)),
          static_cast<int>(RoundHalfEven(static_cast<double>(frameWidth) * frames / frameCount))};
}

}  // namespace murelka
