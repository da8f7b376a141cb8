// murelka-graph: the picture half of murelka-cli, which hands its graph and
// trend commands over to this program so that its text commands start without
// loading Qt. It reads the same command line (murelka-graph graph DUMP --item
// NAME -o FILE, murelka-graph trend DUMP... --item NAME -o FILE), says the same
// lines and ends with the same statuses. Needs no display.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/temporary_files.h"
#include "analysis/store.h"
#include "analysis/translation.h"
#include "cli/command_line.h"
#include "cli/many_dumps.h"
#include "cli/output.h"
#include "cli/output_plan.h"
#include "cli/recording_input.h"
#include "cli/svg_picture.h"
#include "cli/trend_command.h"
#include "cli/waterfall_command.h"
#include "drawing/graph_drawing.h"
#include "drawing/picture_file.h"
#include "platform/program_entry.h"
#include "platform/system.h"
#include "recording/helper_arguments.h"

namespace murelka {
namespace {

// The line graph window's picture right after opening on the item.
int RunGraph(const CommandLine& line) {
  AnalysisOutcome outcome;
  if (const int status = AnalyseDump(line.dumps.front(), outcome, ReportEncoding::Utf8, 2, nullptr, line.item);
      status != kDone)
    return status;
  const std::string_view title = line.item->title;
  // SVG for a name that asks for it, as trend writes; else as the window saves.
  if (TrendPictureFormat(line.output) == PictureFormat::Svg)
    return WriteOutput(line.output, SvgPicture(GraphImageSize(), Tr(title), [&](QPainter& painter) {
                         GraphState state;
                         DrawInitialGraph(painter, GraphImageSize(), TheStore(), title, state);
                       }));
  const QImage image = InitialGraphImage(TheStore(), title);
  return WriteOutput(line.output, EncodePicture(image, GraphPictureFormat(line.output)));
}

}  // namespace
}  // namespace murelka

int ProgramMain(int rawArgc, char** rawArgv) {
  using namespace murelka;
  // The windows give the recording as --path-hex HEX, and --progress for the waterfall.
  const HelperArguments helperArguments = ReadHelperArguments(rawArgc, rawArgv, true);
  if (!helperArguments.problem.empty()) return UsageError(helperArguments.problem);
  std::vector<char*> arguments;
  for (const std::string& a : helperArguments.arguments) arguments.push_back(const_cast<char*>(a.c_str()));
  int argc = static_cast<int>(arguments.size());
  char** argv = arguments.data();
  if (std::string problem; !TakeLanguageOption(argc, argv, problem)) return UsageError(problem);
  CommandLine line;
  if (std::string problem; !ParseCommandLine(argc, argv, line, problem)) return UsageError(problem);
  if (line.command != "graph" && line.command != "trend" && line.command != "waterfall")
    return UsageError(Tr("murelka-graph draws pictures only"));
  UseRecordingOptions(line);
  OutputPlan plan;
  if (std::string problem; !PlanOutputs(line, plan, problem)) return UsageError(problem);
  RemoveTemporaryFilesOnSignals();
  if (line.output == "-" && platform::IsTerminal(platform::Stream::Output))
    return UsageError(Tr("-o -: the picture is not written to a terminal (redirect the standard output)"));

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
  if (line.command == "waterfall") return RunWaterfall(line, helperArguments.progress);
  return line.command == "graph" ? RunGraph(line) : RunTrend(line, plan.dumps);
}
