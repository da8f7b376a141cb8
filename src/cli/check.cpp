/*
 * For each named dump (a file, "-" for the standard input, or a recording), RunCheck loads it and
 * analyses it into a fresh TelemetryStore. It writes each finding's line, then one verdict line,
 * to stdout. The result is the largest status seen over all dumps. A failed write to stdout
 * replaces that result with kWriteFailed, using the errno kept from the first failure.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/printable.h"
#include "cli/command_line.h"
#include "cli/dump_input.h"
#include "cli/output.h"
#include "cli/recording_input.h"
#include "files/dump_file.h"
#include "platform/system.h"
#include "recording/recording_kind.h"

namespace murelka {

namespace {

int gFirstWriteError = 0;  // errno of the first write to fail (later calls change errno)

void Out(const std::string& text) {
  // A short write counts as a failure. Only the first failure's errno is kept.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && gFirstWriteError == 0)
    gFirstWriteError = errno;
}

}  // namespace

DumpLoad LoadNamedDump(const std::string& name) {
  // A closed standard input is reported as unreadable before any read is tried.
  if (name == "-" && platform::StandardInputClosed()) {
    DumpLoad closed;
    closed.reason = "the standard input is closed";
    return closed;
  }
  if (IsRecordingInput(name)) return CopyOfRecording(name);
  return name == "-" ? LoadStandardInputDump() : LoadDumpFile(name);
}

void SayFindings(const std::string& name, const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) Err(FindingLine(name, finding) + "\n");
}

int RunCheck(const std::vector<std::string>& dumps) {
  int worst = kDone;
  for (const std::string& name : dumps) {
    std::fflush(stdout);  // the lines of the dumps before come before what a decoder says
    const DumpLoad dump = LoadNamedDump(name);
    // A nonzero status means the loader has already reported the problem, so only the status is
    // taken.
    if (!dump.ok && dump.status != 0) {  // a recording that gave no copy, said on stderr
      worst = std::max(worst, dump.status);
      continue;
    }
    if (!dump.ok) {
      Out(PrintableName(name) + ": " + UnreadableMessage(dump.reason) + "\n");
      worst = std::max<int>(worst, kUnreadable);
      continue;
    }
    // A fresh store for each dump keeps frames from one dump out of the next.
    TelemetryStore store;
    const AnalysisOutcome outcome = RunAnalysis(store, dump.bytes);
    int errors = 0, warnings = 0;
    for (const Finding& finding : outcome.findings) {
      Out(FindingLine(name, finding) + "\n");
      // The ternary picks which counter to increment, so each finding counts once as an error or a
      // warning.
      ++(finding.severity == Severity::Error ? errors : warnings);
    }
    if (!outcome.accepted) {
      Out(PrintableName(name) + ": " + std::string(Tr(kRejectMessage)) +
          Fill(Tr("（エラー%1件、警告%2件）"), {std::to_string(errors), std::to_string(warnings)}) + "\n");
      worst = std::max<int>(worst, kRejected);
      continue;
    }
    int frames = 0;
    while (frames < kMaxFrames && store.FramePresent(frames)) ++frames;
    if (outcome.report.empty()) {  // nothing to analyse, as the other commands say
      Out(PrintableName(name) + ": " + std::string(Tr(kNothingToAnalyseMessage)) +
          Fill(Tr("（警告%1件）"), {std::to_string(warnings)}) + "\n");
      worst = std::max<int>(worst, kNoFrame);
      continue;
    }
    Out(PrintableName(name) + ": " +
        Fill(Tr("解析できます（データ%1個、警告%2件）"), {std::to_string(frames), std::to_string(warnings)}) + "\n");
  }
  // A failure found only at the final flush is recorded too, unless an earlier failure was
  // recorded first.
  if (std::fflush(stdout) != 0 && gFirstWriteError == 0) gFirstWriteError = errno;
  // ferror catches any write failure during the run, and kWriteFailed then replaces the worst dump
  // status.
  if (std::ferror(stdout)) {
    Err("murelka-cli: " + Fill(Tr("cannot write the output: %1"), {std::strerror(gFirstWriteError)}) + "\n");
    return kWriteFailed;
  }
  return worst;
}

}  // namespace murelka
