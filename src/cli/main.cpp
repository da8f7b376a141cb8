// murelka-cli: the analysis without windows, for scripts and batch work.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "analysis/csv.h"
#include "files/atomic_write.h"
#include "files/temporary_files.h"
#include "analysis/items.h"
#include "analysis/chart_text.h"
#include "cli/command_line.h"
#include "cli/dump_input.h"
#include "cli/helper_path.h"
#include "cli/many_dumps.h"
#include "cli/output.h"
#include "cli/output_plan.h"
#include "cli/recording_input.h"
#include "platform/program_entry.h"
#include "platform/system.h"
#include "version.h"

namespace {

using namespace murelka;

// The report as a saved file holds it, made in the file's encoding straight away.
std::string SavedReport(AnalysisOutcome& outcome) {
  outcome.report.append("\r\n");
  return std::move(outcome.report);
}

ReportEncoding ReportEncodingFor(bool utf8) { return utf8 ? ReportEncoding::Utf8 : ReportEncoding::Cp932; }

// The pictures need Qt's drawing, listening the audio libraries; they live in
// programs of their own so that the text commands start without loading them.
// The helper `name` in this process's place, with `argv` (argv[0] replaced by
// its path, the list ended by a null pointer); the language chosen here goes
// with it (--lang).
int RunHelper(const std::string& name, char** argv) {
  std::string helper, problem;
  if (!FindHelper(name, helper, problem)) {
    Err("murelka-cli: " + Fill(Tr("cannot start %1: %2"), {name, problem}) + "\n");
    return kWriteFailed;
  }
  std::string language(CurrentLanguage());
  std::vector<char*> helperArgv{helper.data(), const_cast<char*>("--lang"), language.data()};
  for (char** arg = argv + 1;; ++arg) {
    helperArgv.push_back(*arg);
    if (*arg == nullptr) break;
  }
  if (const int status = platform::RunInstead(helper, helperArgv.data(), problem); status >= 0) return status;
  Err("murelka-cli: " + Fill(Tr("cannot start %1: %2"), {helper, problem}) + "\n");
  return kWriteFailed;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  if (std::string problem; !TakeLanguageOption(argc, argv, problem)) return UsageError(problem);
  const std::string_view first = argc >= 2 ? argv[1] : "";
  if (first == "--help" || first == "-h") return WriteOutput("", HelpText());
  if (first == "--version") return WriteOutput("", "murelka-cli " MURELKA_VERSION "\n");
  // Listening needs Qt Multimedia and the audio libraries: all in murelka-listen.
  if (first == "listen") return RunHelper("murelka-listen", argv + 1);
  CommandLine line;
  if (std::string problem; !ParseCommandLine(argc, argv, line, problem)) return UsageError(problem);
  if (line.command == "graph" || line.command == "trend" || line.command == "waterfall") return RunHelper("murelka-graph", argv);
  UseRecordingOptions(line);
  RemoveTemporaryFilesOnSignals();  // Ctrl-C in a batch leaves no temporary file
  if (line.command == "check" && !line.output.empty())
    return UsageError(Tr("check writes to the standard output; -o is not for check"));
  const std::string_view command = line.command;
  // A terminal shows the Japanese only in UTF-8; files and pipes get the saved file's bytes.
  // Another language is UTF-8 everywhere (English is plain ASCII in practice).
  const bool toStdout = line.output.empty() || line.output == "-";
  const bool utf8 = line.utf8 || !InOwnLanguage() ||
                    (toStdout && (command == "report" || command == "chart") &&
                     platform::IsTerminal(platform::Stream::Output));
  const ItemInfo* barItem = line.item;
  OutputPlan plan;
  if (std::string problem; !PlanOutputs(line, plan, problem)) return UsageError(problem);
  if (command == "check") return RunCheck(plan.dumps);
  if (command == "tidy") return RunTidy(line);
  if (command == "morse") return RunMorse(line, plan.dumps);
  if (command == "csv" && (line.dumps.size() > 1 || line.withDump)) {
    const CsvTable table = BuildCsvTable(plan.dumps);
    if (table.dumps == 0) return table.status;
    return std::max(table.status, WriteOutput(line.output, table.text));
  }

  if (plan.intoFolder) {
    // A night's passes in one call: one report per dump, written into a folder.
    // Each report goes into a temporary file beside its name as its dump is
    // analysed; at the end one flush of the disk covers them all, and only then
    // does each replace its name (a report whose flush fails replaces nothing).
    AtomicFileBatch batch;
    int worst = kDone;
    for (std::size_t i = 0; i < plan.dumps.size(); ++i) {
      AnalysisOutcome outcome;
      const int status = AnalyseDump(plan.dumps[i], outcome, ReportEncodingFor(utf8));
      worst = std::max(worst, status);
      if (status != kDone) continue;
      const std::string& path = plan.files[i];
      std::string reason;
      if (!batch.Write(path, SavedReport(outcome), reason)) {
        SaveFailed(path, reason);
        worst = std::max<int>(worst, kWriteFailed);
      }
    }
    for (const AtomicFileBatch::Failure& failure : batch.Commit()) {
      SaveFailed(failure.path, failure.reason);
      worst = std::max<int>(worst, kWriteFailed);
    }
    return worst;
  }

  AnalysisOutcome outcome;
  const ReportEncoding encoding = command == "report" ? ReportEncodingFor(utf8) : ReportEncoding::Utf8;
  if (const int status = AnalyseDump(plan.dumps.front(), outcome, encoding, 1, nullptr, barItem); status != kDone)
    return status;
  if (command == "report") return WriteOutput(line.output, SavedReport(outcome));
  if (command == "csv") return WriteOutput(line.output, BuildCsv(TheStore()));
  std::string chart = barItem ? BuildItemChart(TheStore(), *barItem) : BuildAllItemsChart(TheStore());
  return WriteOutput(line.output, SavedText(std::move(chart), utf8));
}
