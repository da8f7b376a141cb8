/*
 * Analyses dumps one at a time and turns each outcome into an exit status, writing the reason for
 * any failure to stderr. AnalyseDump loads a dump, analyses it, and checks it against a minimum
 * frame count and an optional item. ForEachDump applies AnalyseDump across a list, keeps the worst
 * status, and calls back for each accepted dump while TheStore still holds that dump's data.
 * BuildCsvTable uses that callback to append each dump's rows.
 */
#include "cli/many_dumps.h"

#include <algorithm>

#include "analysis/csv.h"
#include "analysis/items.h"
#include "cli/command_line.h"
#include "cli/dump_input.h"
#include "cli/output.h"

namespace murelka {

int AnalyseDump(const std::string& path, AnalysisOutcome& outcome, ReportEncoding encoding, int minimumFrames,
                std::int64_t* modified, const ItemInfo* item) {
  const DumpLoad dump = LoadNamedDump(path);
  // A failed load that carries a nonzero status has already had its message written, so the status
  // is passed on unchanged.
  if (!dump.ok && dump.status != 0) return dump.status;  // a recording that gave no copy, said on stderr
  if (!dump.ok) {
    Err(PathLine(path, UnreadableMessage(dump.reason)));
    return kUnreadable;
  }
  if (modified) *modified = dump.modified;
  outcome = RunAnalysis(TheStore(), dump.bytes, nullptr, encoding);
  if (!outcome.accepted) {
    Err(PathLine(path, Tr(kRejectMessage)));
    SayFindings(path, outcome.findings);  // why, line by line
    return kRejected;
  }
  SayFindings(path, outcome.findings);  // the warnings of an accepted dump
  // An empty report counts as zero frames; otherwise LastFrame is the last frame's index, so a
  // LastFrame of 0 means one frame.
  const int frames = outcome.report.empty() ? 0 : TheStore().LastFrame + 1;
  if (frames < minimumFrames) {
    Err(PathLine(path, Tr(minimumFrames > 1 ? kTooFewFramesMessage : kNothingToAnalyseMessage)));
    return kNoFrame;
  }
  // A dump that lacks the requested item gets the same status as one with too few frames.
  if (item && !TheStore().ItemHeld[item->k]) {
    Err(PathLine(path, Fill(Tr("「%1」はこの記録にありません（CWの記録にない項目です）。"), {Tr(item->title)})));
    return kNoFrame;
  }
  return kDone;
}

int ForEachDump(const std::vector<std::string>& dumps,
                const std::function<void(const std::string& path, std::int64_t modified)>& use, std::size_t& used) {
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
  // Each failing status outranks kDone, so max keeps the worst one met; `used` counts only the
  // dumps passed to `use`.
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
