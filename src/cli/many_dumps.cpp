#include "cli/many_dumps.h"

#include <algorithm>

#include "analysis/csv.h"
#include "analysis/cw.h"
#include "cli/command_line.h"
#include "cli/dump_input.h"
#include "cli/output.h"

namespace murelka {

namespace {
constexpr std::string_view kCwReportOnlyMessage = "CWの記録はreportとcheckで読めます（表・CSV・グラフはPSKのダンプだけです）。";
}  // namespace

int AnalyseDump(const std::string& path, AnalysisOutcome& outcome, ReportEncoding encoding,
                int minimumFrames, std::int64_t* modified, bool readsCw) {
  const DumpLoad dump = LoadNamedDump(path);
  if (!dump.ok) {
    Err(PathLine(path, UnreadableMessage(dump.reason)));
    return kUnreadable;
  }
  if (modified) *modified = dump.modified;
  if (IsCwCopy(dump.bytes)) {
    // Only the report of a CW copy is made so far: say so rather than give an empty chart or table.
    if (!readsCw) {
      Err(PathLine(path, kCwReportOnlyMessage));
      return kRejected;
    }
    outcome = RunCwAnalysis(TheStore(), dump.bytes, encoding);
    SayFindings(path, outcome.findings);
    if (outcome.report.empty()) {
      Err(PathLine(path, kNoFrameMessage));
      return kNoFrame;
    }
    return kDone;
  }
  outcome = RunAnalysis(TheStore(), dump.bytes, nullptr, encoding);
  if (!outcome.accepted) {
    Err(PathLine(path, kRejectMessage));
    SayFindings(path, outcome.findings);  // why, line by line
    return kRejected;
  }
  SayFindings(path, outcome.findings);  // the warnings of an accepted dump
  const int frames = outcome.report.empty() ? 0 : TheStore().LastFrame + 1;
  if (frames < minimumFrames) {
    Err(PathLine(path, minimumFrames > 1 ? kTooFewFramesMessage : kNoFrameMessage));
    return kNoFrame;
  }
  return kDone;
}

int ForEachDump(const std::vector<std::string>& dumps,
                const std::function<void(const std::string& path, std::int64_t modified)>& use,
                std::size_t& used) {
  int worst = kDone;
  used = 0;
  for (const std::string& path : dumps) {
    std::int64_t modified = 0;
    AnalysisOutcome outcome;
    const int status = AnalyseDump(path, outcome, ReportEncoding::Utf8, 1, &modified);
    worst = std::max(worst, status);
    if (status != kDone) continue;
    use(path, modified);
    ++used;
  }
  return worst;
}

CsvTable BuildCsvTable(const std::vector<std::string>& dumps) {
  CsvTable table;
  table.text = DumpCsvHeader();
  table.status = ForEachDump(
      dumps,
      [&](const std::string& path, std::int64_t modified) {
        AppendDumpCsvRows(TheStore(), path, modified, table.text);
      },
      table.dumps);
  return table;
}

}  // namespace murelka
