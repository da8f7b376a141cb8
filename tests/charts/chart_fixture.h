// Stores filled from the dumps that the chart tests use.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/dumpfile.h"
#include "analysis/store.h"

namespace murelka::testing {

inline std::string SourcePath(const std::string& relative) {
  return std::string(MURELKA_SOURCE_DIR) + "/" + relative;
}
// Two frames, the sample that comes with the program.
inline const std::string kSampleDump = SourcePath("samples/sample2.txt");
// Twenty frames whose analogue values wander from frame to frame.
inline const std::string kTwentyFrameDump = SourcePath("tests/charts/data/twenty_frames.txt");
// A copy of the CW beacon, three frames; its 5C (structure temperature 1) is
// garbled in frame 2.
inline const std::string kCwCopy = SourcePath("samples/cw-sample.txt");

// Analyses the dump into `store`; the dump must be accepted.
inline void Analyse(TelemetryStore& store, const std::string& path) {
  const DumpLoad load = LoadDumpFile(path);
  ASSERT_TRUE(load.ok) << path << ": " << load.reason;
  const AnalysisOutcome outcome = RunAnalysis(store, load.bytes);
  ASSERT_TRUE(outcome.accepted) << path;
  ASSERT_FALSE(outcome.report.empty()) << path;
}

}  // namespace murelka::testing
