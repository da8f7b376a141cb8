// The analysis of a dump: from the file's bytes to the report, filling the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/findings.h"
#include "analysis/store.h"
#include "analysis/translation.h"

namespace murelka {

// Called once per reported frame, after its block has been written.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void FrameReported(int frameIndex, int frameCount) = 0;
};

// The encoding of the report: UTF-8 inside the program, code page 932 for a
// file written straight away (the same bytes as the UTF-8 report converted).
enum class ReportEncoding { Utf8, Cp932 };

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

// The analysis stages, exposed for tests and tools.
// Splits the text into lines (CR LF, a CR alone or a LF alone end a line),
// stores the first rows' cells, each hexadecimal cell as the decimal text of
// its value up to the first row without a column-1 cell (the rows after it as
// read), and sets FrameCount; returns the raw text. Rows from `rowsStored` on
// are left as they were (the analysis empties them with ClearGrids(rowsStored)).
// `knownAscii`: the caller has found the text plain ASCII already.
// `findings`, when given, gathers what the reading finds.
std::string ReadAndConvertDumpText(TelemetryStore& store, std::string_view utf8Text, int& rowsStored,
                                   bool knownAscii = false, FindingRecorder* findings = nullptr);
// True when every frame passed; false when the dump must be rejected.
// `findings`, when given, gathers why, and what the check finds in passing frames.
bool CheckFrames(TelemetryStore& store, std::string_view rawText, FindingRecorder* findings = nullptr);

// Frame f's block of the report: its heading, the four decoders' lines and a
// blank line, in `encoding`.
void AppendFrameReport(TelemetryStore& store, int f, ReportEncoding encoding, std::string& report);
// The heading of frame f's block (UTF-8): " データ 1" between two lines of dashes.
std::string FrameHeading(int f);

}  // namespace murelka
