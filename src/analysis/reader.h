// The first two stages of the analysis (RunAnalysis): the reader, which turns
// the dump's lines into the store's byte cells, and the frame check.
#pragma once

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/store.h"

namespace murelka {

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

}  // namespace murelka
