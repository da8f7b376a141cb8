// A frame's block of the report: its heading, the status words, the spin
// period, the sun angle and the analogue values, in the report's encoding.
#pragma once

#include <string>

#include "analysis/store.h"

namespace murelka {

// The encoding of the report: UTF-8 inside the program, code page 932 for a
// file written straight away (the same bytes as the UTF-8 report converted).
enum class ReportEncoding { Utf8, Cp932 };

// Frame f's block of the report: its heading, the four decoders' lines and a
// blank line, in `encoding`.
void AppendFrameReport(TelemetryStore& store, int f, ReportEncoding encoding, std::string& report);
// The heading of frame f's block (UTF-8): " データ 1" between two lines of dashes.
std::string FrameHeading(int f);

}  // namespace murelka
