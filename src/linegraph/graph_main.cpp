// murelka-graph DUMP --item NAME -o FILE
// Renders the line graph of one item of a dump, as the line graph window shows
// it right after opening on that item, and writes it as a BMP file. Needs no
// display. murelka-cli runs it for its graph command.
//
// Exit status, as murelka-cli's other commands: 0 written; 1 usage error; 2 the
// dump cannot be read; 3 the frame check rejects the dump; 4 fewer than two
// frames; 5 the picture cannot be written.
#include <QByteArray>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "analysis/dumpfile.h"
#include "analysis/items.h"
#include "analysis/store.h"
#include "linegraph/bmp_file.h"
#include "linegraph/graph_drawing.h"

namespace murelka {
namespace {

constexpr std::string_view kProgram = "murelka-cli";
constexpr std::string_view kUsage = "usage: murelka-cli graph DUMP --item NAME -o FILE\n";
constexpr std::string_view kTooFewFrames = "データ数が２個以上のファイルを選択して下さい。";

enum Status { kDone = 0, kUsageError = 1, kUnreadable = 2, kRejected = 3, kTooFew = 4, kWriteFailed = 5 };

void Say(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

int UsageError(const std::string& message) {
  Say(std::string(kProgram) + ": " + message + "\n");
  Say(kUsage);
  return kUsageError;
}

std::string ValidNames() {
  std::string names;
  for (int k : kMenuOrder) {
    if (!names.empty()) names += ' ';
    names += kItems[k].grphName;
  }
  return names;
}

struct Arguments {
  std::string dump, item, output;
};

// Empty message: the arguments are complete.
std::string ParseArguments(int argc, char** argv, Arguments& args) {
  bool haveDump = false, haveItem = false, haveOutput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--item" || arg == "-o") {
      bool& seen = arg == "--item" ? haveItem : haveOutput;
      if (seen) return std::string(arg) + " is given twice";
      if (i + 1 >= argc) return std::string(arg) + " needs a value";
      (arg == "--item" ? args.item : args.output) = argv[++i];
      seen = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + std::string(arg) + "'";
    } else {
      if (haveDump) return "more than one DUMP: " + std::string(arg);
      args.dump = arg;
      haveDump = true;
    }
  }
  if (!haveDump) return "DUMP is missing";
  if (!haveItem) return "--item NAME is missing";
  if (!haveOutput) return "-o FILE is missing";
  if (args.output.empty()) return "-o needs a file name";
  return {};
}

int Run(int argc, char** argv) {
  Arguments args;
  if (const std::string problem = ParseArguments(argc, argv, args); !problem.empty())
    return UsageError(problem);
  const ItemInfo* item = FindItemByName(args.item);
  if (item == nullptr)
    return UsageError("unknown item '" + args.item + "'; valid names: " + ValidNames());

  const DumpLoad dump = LoadDumpFile(args.dump);
  if (!dump.ok) {
    Say(std::string(kProgram) + ": " + args.dump + ": ファイルを読み込めません (" + dump.reason + ")\n");
    return kUnreadable;
  }
  TelemetryStore& store = TheStore();
  const AnalysisOutcome outcome = RunAnalysis(store, dump.bytes);
  if (!outcome.accepted) {
    Say(std::string(kProgram) + ": " + args.dump + ": " + std::string(kRejectMessage) + "\n");
    return kRejected;
  }
  if (!store.FramePresent(0) || outcome.report.empty() || store.LastFrame < 1) {
    Say(std::string(kProgram) + ": " + args.dump + ": " + std::string(kTooFewFrames) + "\n");
    return kTooFew;
  }

  // The platform is chosen before the application object exists: no display needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The tool reports its own failures; Qt's notes about the session (no runtime
  // folder and the like) would only clutter stderr.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) Say(text.toStdString() + "\n");
  });
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  const QImage image = InitialGraphImage(store, item->title);
  QString reason;
  const QString output = QString::fromLocal8Bit(args.output.c_str());
  if (!WriteBmpFile(output, image, reason)) {
    Say(std::string(kProgram) + ": " + args.output + ": ファイルを保存できません (" +
        reason.toStdString() + ")\n");
    return kWriteFailed;
  }
  return kDone;
}

}  // namespace
}  // namespace murelka

int main(int argc, char** argv) { return murelka::Run(argc, argv); }
