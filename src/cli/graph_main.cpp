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
#include <unistd.h>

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
#include "drawing/graph_drawing.h"
#include "drawing/picture_file.h"
#include "drawing/waterfall_drawing.h"
#include "recording/recording_copy.h"
#include "recording/recording_kind.h"
#include "recording/helper_arguments.h"
#include "recording/waterfall_columns.h"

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

// murelka-cli waterfall RECORDING -o PICTURE: the recording decoded and its
// spectrogram made in one pass, then drawn as the waterfall window draws it.
// A recording without a beacon still gets its picture (it shows why), with
// the decoder's message on stderr.
// progress: "progress N" lines on stderr (N percent read), for the windows.
int RunWaterfall(const CommandLine& line, bool progress) {
  const std::string& name = line.dumps.front();
  if (!IsRecordingInput(name)) {
    Err(PathLine(name, UnreadableMessage(
                           std::string(Tr("not a recording: neither WAV, FLAC, Ogg nor MP3 by its first bytes")))));
    return kUnreadable;
  }
  RecordingCopyOptions options;
  options.toneHz = line.toneHz, options.wpm = line.wpm, options.channel = line.channel;
  std::unique_ptr<WaterfallColumns> spectrogram;
  double rateHz = 0;
  std::int64_t expectedSamples = 0, samplesRead = 0;
  int percent = -1;
  RecordingCopy copy = CopyRecording(name, options, [&](const float* samples, std::size_t count) {
    if (!spectrogram) spectrogram = std::make_unique<WaterfallColumns>(rateHz);
    spectrogram->Push(samples, count);
    samplesRead += static_cast<std::int64_t>(count);
    if (progress && expectedSamples > 0) {
      const int now = static_cast<int>(std::min<std::int64_t>(100, samplesRead * 100 / expectedSamples));
      if (now != percent) std::fprintf(stderr, "progress %d\n", percent = now);
    }
    return true;
  }, &rateHz, &expectedSamples);
  if (copy.status == RecordingCopyStatus::Unreadable) {
    Err(PathLine(name, NoCopyMessage(copy, options)));
    return kUnreadable;
  }
  WaterfallContent content;
  content.title = WaterfallTitle(name == "-" ? "(standard input)" : name, copy);
  if (copy.status != RecordingCopyStatus::Copied) Err(PathLine(name, NoCopyMessage(copy, options)));
  if (spectrogram) content.spectrogram = spectrogram->Data();
  content.track = std::move(copy.track);
  content.characters = std::move(copy.characters);
  content.seconds = copy.summary.seconds;
  const QSize size = WaterfallSize(content);
  if (TrendPictureFormat(line.output) == PictureFormat::Svg)
    return WriteOutput(line.output, SvgPicture(size, content.title, [&](QPainter& painter) {
                         DrawWaterfall(painter, size, content);
                       }));
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawWaterfall(painter, size, content);
  painter.end();
  return WriteOutput(line.output, EncodePicture(image, PictureFormat::Png));
}

}  // namespace
}  // namespace murelka

int main(int rawArgc, char** rawArgv) {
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
  if (line.output == "-" && ::isatty(STDOUT_FILENO))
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
