// murelka-cli: the analysis without windows, for scripts and batch work.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "analysis/csv.h"
#include "analysis/dumpfile.h"
#include "analysis/items.h"
#include "barchart/chart_text.h"
#include "cli/command_line.h"
#include "cli/output.h"
#include "version.h"

namespace {

using namespace murelka;

// Loads (with `load`) and analyses one dump into the store; says on stderr
// when it fails.
int Analyse(const std::string& path, AnalysisOutcome& outcome,
            ReportEncoding encoding = ReportEncoding::Utf8,
            const std::function<DumpLoad(const std::string&)>& load = LoadDumpFile) {
  auto fail = [&](std::string_view why, int status) {
    Err(PathLine(path, why));
    return status;
  };
  const DumpLoad dump = load(path);
  if (!dump.ok) return fail(UnreadableMessage(dump.reason), kUnreadable);
  outcome = RunAnalysis(TheStore(), dump.bytes, nullptr, encoding);
  if (!outcome.accepted) return fail(kRejectMessage, kRejected);
  if (outcome.report.empty()) return fail(kNoFrameMessage, kNoFrame);
  return kDone;
}

int Emit(const std::string& output, std::string_view bytes) {
  if (output.empty() || output == "-") {
    std::size_t done = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (done != bytes.size() || std::fflush(stdout) != 0) {
      Err(std::string("murelka-cli: cannot write the output: ") + std::strerror(errno) + "\n");
      return kWriteFailed;
    }
    return kDone;
  }
  std::string reason;
  if (!WriteFileAtomically(output, bytes, reason)) {
    SaveFailed(output, reason);
    return kWriteFailed;
  }
  return kDone;
}

// The report as a saved file holds it, made in the file's encoding straight away.
std::string SavedReport(AnalysisOutcome& outcome) {
  outcome.report.append("\r\n");
  return std::move(outcome.report);
}

ReportEncoding ReportEncodingFor(bool utf8) { return utf8 ? ReportEncoding::Utf8 : ReportEncoding::Cp932; }

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::string& path) { return access((path + "/.").c_str(), F_OK) == 0; }

// The pictures need Qt's drawing; they live in a program of its own so that the
// text commands start without loading Qt. It reads the same command line.
int RunPictureHelper(char** argv) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string helper = "murelka-graph";
  if (n > 0) {
    std::string dir(self, static_cast<std::size_t>(n));
    helper = dir.substr(0, dir.find_last_of('/') + 1) + "murelka-graph";
  }
  argv[0] = helper.data();
  execv(helper.c_str(), argv);
  Err("murelka-cli: cannot start " + helper + ": " + std::strerror(errno) + "\n");
  return kWriteFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc >= 2 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage.data(), stdout);
    std::fputs(kHelp.data(), stdout);
    return kDone;
  }
  if (first == "--version") {
    std::puts("murelka-cli " MURELKA_VERSION);
    return kDone;
  }
  CommandLine line;
  if (std::string problem; !ParseCommandLine(argc, argv, line, problem)) return UsageError(problem);
  if (line.command == "graph") return RunPictureHelper(argv);
  const std::string_view command = line.command;
  const std::vector<std::string>& dumps = line.dumps;
  const std::string& output = line.output;
  const bool utf8 = line.utf8;
  const ItemInfo* barItem = line.item;

  if (dumps.size() > 1) {
    // A night's passes in one call: one report per dump, written into a folder.
    if (output.empty() || !IsDirectory(output))
      return UsageError("several dumps need -o DIR, an existing folder");
    // A report of about 50 KB is made and freed for every dump: the freed
    // memory is kept for the next ones instead of going back to the system,
    // to be cleared and faulted in again.
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // Each report goes into a temporary file beside its name as its dump is
    // analysed; at the end one flush of the disk covers them all, and only then
    // does each replace its name (a report whose flush fails replaces nothing).
    AtomicFileBatch batch;
    int worst = kDone;
    auto commit = [&] {
      for (const AtomicFileBatch::Failure& failure : batch.Commit()) {
        SaveFailed(failure.path, failure.reason);
        worst = std::max<int>(worst, kWriteFailed);
      }
    };
    // A dump that a waiting report replaces or creates is read as that report.
    auto load = [&](const std::string& path) {
      DumpLoad dump = LoadDumpFile(path);
      if (batch.Waiting() == 0 || (dump.ok && !batch.Replaces(dump.device, dump.inode))) return dump;
      commit();
      return LoadDumpFile(path);
    };
    for (const std::string& dump : dumps) {
      AnalysisOutcome outcome;
      const int status = Analyse(dump, outcome, ReportEncodingFor(utf8), load);
      worst = std::max(worst, status);
      if (status != kDone) continue;
      const std::string path = output + "/" + BaseName(dump) + ".report.txt";
      std::string reason;
      if (!batch.Write(path, SavedReport(outcome), reason)) {
        SaveFailed(path, reason);
        worst = std::max<int>(worst, kWriteFailed);
      }
    }
    commit();
    return worst;
  }

  AnalysisOutcome outcome;
  const ReportEncoding encoding = command == "report" ? ReportEncodingFor(utf8) : ReportEncoding::Utf8;
  if (const int status = Analyse(dumps.front(), outcome, encoding); status != kDone) return status;
  if (command == "report") return Emit(output, SavedReport(outcome));
  if (command == "csv") return Emit(output, BuildCsv(TheStore()));
  std::string chart = barItem ? BuildItemChart(TheStore(), *barItem) : BuildAllItemsChart(TheStore());
  return Emit(output, SavedText(std::move(chart), utf8));
}
