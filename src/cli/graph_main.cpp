// murelka-graph: the picture half of murelka-cli, which hands its graph command
// over to this program so that its text commands start without loading Qt.
// It reads the same command line (murelka-graph graph DUMP --item NAME -o FILE),
// says the same lines and ends with the same statuses. Needs no display.
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <string>
#include <string_view>
#include <unistd.h>

#include "analysis/analysis.h"
#include "analysis/dumpfile.h"
#include "analysis/store.h"
#include "cli/command_line.h"
#include "cli/dump_input.h"
#include "cli/output.h"
#include "cli/output_plan.h"
#include "linegraph/bmp_file.h"
#include "linegraph/graph_drawing.h"

namespace murelka {
namespace {

// The line graph window's picture right after opening on the item.
int RunGraph(const CommandLine& line) {
  const std::string& path = line.dumps.front();
  const DumpLoad dump = LoadNamedDump(path);
  if (!dump.ok) {
    Err(PathLine(path, UnreadableMessage(dump.reason)));
    return kUnreadable;
  }
  TelemetryStore& store = TheStore();
  const AnalysisOutcome outcome = RunAnalysis(store, dump.bytes);
  if (!outcome.accepted) {
    Err(PathLine(path, kRejectMessage));
    SayFindings(path, outcome.findings);
    return kRejected;
  }
  SayFindings(path, outcome.findings);
  if (!store.FramePresent(0) || outcome.report.empty() || store.LastFrame < 1) {
    Err(PathLine(path, kTooFewFramesMessage));
    return kNoFrame;
  }
  const QImage image = InitialGraphImage(store, line.item->title);
  if (line.output == "-") return WriteOutput(line.output, EncodeBmp24(image));
  QString reason;
  if (!WriteBmpFile(QString::fromLocal8Bit(line.output.c_str()), image, reason)) {
    SaveFailed(line.output, reason.toStdString());
    return kWriteFailed;
  }
  return kDone;
}

}  // namespace
}  // namespace murelka

int main(int argc, char** argv) {
  using namespace murelka;
  CommandLine line;
  if (std::string problem; !ParseCommandLine(argc, argv, line, problem)) return UsageError(problem);
  if (line.command != "graph") return UsageError("murelka-graph draws pictures only");
  OutputPlan plan;
  if (std::string problem; !PlanOutputs(line, plan, problem)) return UsageError(problem);
  if (line.output == "-" && ::isatty(STDOUT_FILENO))
    return UsageError("-o -: the picture is not written to a terminal (redirect the standard output)");

  // The platform is chosen before the application object exists: no display needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The tool reports its own failures; Qt's notes about the session (no runtime
  // folder and the like) would only clutter stderr.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) Err(text.toStdString() + "\n");
  });
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  return RunGraph(line);
}
