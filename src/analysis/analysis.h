// The analysis of a dump: from the file's bytes to the report, filling the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/findings.h"
#include "analysis/frame_report.h"
#include "analysis/store.h"
#include "analysis/translation.h"

namespace murelka {

// Called once per reported frame, after its block has been written.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void FrameReported(int frameIndex, int frameCount) = 0;
};

struct AnalysisOutcome {
  bool accepted = false;          // false: the frame check rejected the dump (grids cleared)
  std::vector<Finding> findings;  // by line: the errors of a rejected dump, the warnings of either
  std::string rawText;            // every line as read plus CR LF (UTF-8); empty when rejected
  std::string report;             // the analysis report (CR LF lines) in the encoding asked for;
                                  // empty when rejected or when the dump holds no frame
};

// The message that a rejected dump gets.
inline constexpr std::string_view kRejectMessage = N_("データが正しくありません｡");
// The message that a dump with no frame in it gets (an empty file, blank lines only).
inline constexpr std::string_view kNothingToAnalyseMessage = N_("解析できるデータがありません。");

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Reads the dump (bytes in code page 932; a UTF-8 byte order mark at the
// start is skipped), checks and orders its frames and
// decodes every present frame into the report. Starts from empty grids.
// A copy of the CW beacon (IsCwCopy) is read as one (RunCwAnalysis).
AnalysisOutcome RunAnalysis(TelemetryStore& store, std::string_view dumpBytes, ProgressSink* progress = nullptr,
                            ReportEncoding encoding = ReportEncoding::Utf8);

// What the progress window shows after frame `frameIndex` of `frameCount`:
// the percentage and the width of the growing bar inside a frame `frameWidth` wide.
struct ProgressStep {
  int percent;
  int barWidth;
};
ProgressStep ComputeProgressStep(int frameIndex, int frameCount, int frameWidth);

}  // namespace murelka
