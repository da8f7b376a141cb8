#include "result/analyse_dump.h"

#include <memory>

#include "analysis/analysis.h"
#include "files/dump_file.h"
#include "files/file_identity.h"
#include "analysis/tidy.h"
#include "ui/app_context.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "result/result_window.h"
#include "result/progress_window.h"
#include "ui/window_text.h"
#include "result/recording_decode.h"
#include "recording/recording_kind.h"

namespace murelka {

namespace {

// Loads the progress window at the first reported frame, moves it on at every
// frame and lets it repaint.
class ProgressWindowSink final : public ProgressSink {
 public:
  ProgressWindowSink(UiServices& ui, QWidget* opener) : ui_(ui), opener_(opener) {}

  void FrameReported(int frameIndex, int frameCount) override {
    if (!window_) {
      window_ = std::make_unique<ProgressWindow>(opener_);
      window_->show();  // not modal
    }
    window_->ShowStep(frameIndex, frameCount);
    ui_.processEvents();
  }

  void Unload() { window_.reset(); }

 private:
  UiServices& ui_;
  QWidget* opener_;
  std::unique_ptr<ProgressWindow> window_;
};

AnalysisOutcome AnalyseWithProgress(AppContext& ctx, QWidget* owner, std::string_view bytes) {
  ProgressWindowSink progress(ctx.ui, owner);
  AnalysisOutcome outcome = RunAnalysis(ctx.store, bytes, &progress);
  progress.Unload();
  ctx.ui.setBusy(false);
  return outcome;
}

}  // namespace

const char* const kTidyQuestion = QT_TRANSLATE_NOOP("murelka", "整形して解析しますか？");
const char* const kTidiedNote =
    QT_TRANSLATE_NOOP("murelka", "整形した写しを解析しています（ファイルは変わっていません）");

QStringList FindingsForWindow(const std::vector<Finding>& findings) {
  QStringList lines;
  for (const Finding& finding : findings) {
    const bool error = finding.severity == Severity::Error;
    const QString text = QString::fromStdString(finding.text);
    if (finding.column > 0)
      lines << (error ? WindowText(QT_TRANSLATE_NOOP("murelka", "%1行目%2文字目 エラー：%3"))
                      : WindowText(QT_TRANSLATE_NOOP("murelka", "%1行目%2文字目 警告：%3")))
                   .arg(finding.line)
                   .arg(finding.column)
                   .arg(text);
    else
      lines << (error ? WindowText(QT_TRANSLATE_NOOP("murelka", "%1行目 エラー：%2"))
                      : WindowText(QT_TRANSLATE_NOOP("murelka", "%1行目 警告：%2")))
                   .arg(finding.line)
                   .arg(text);
  }
  return lines;
}

void AnalyseIntoResultWindow(AppContext& ctx, ResultWindow& result) {
  QWidget* owner = result.parentWidget();
  const QString path = result.fileCaption();

  // A recording is decoded first (the progress window can cancel it, and
  // then nothing changes); its copy is analysed as a copy of the beacon is.
  const QByteArray diskPath = DiskPath(path);
  DumpLoad load;
  const bool recording = IsRecordingFile(diskPath.toStdString());
  if (recording) {
    const RecordingDecode decode = DecodeRecordingForWindows(ctx, owner, diskPath);
    if (decode.result == RecordingDecode::Result::Cancelled) return;
    if (decode.result == RecordingDecode::Result::Failed) {
      ctx.ui.complain(owner,
                      WindowText(kCannotDecodeMessage) + QLatin1Char('\n') + path + QLatin1Char('\n') + decode.reason);
      return;
    }
    load.ok = true;
    load.bytes = decode.copy.toStdString();
  }
  ctx.ui.setBusy(true);
  ctx.dumpFile = {};
  if (!recording) load = LoadRegularDumpFile(diskPath.toStdString());
  if (!load.ok) {
    ctx.ui.setBusy(false);
    ctx.ui.complain(owner, load.notRegular ? WindowText(kNotRegularFileMessage) + QLatin1Char('\n') + path
                                           : WindowText(kCannotReadMessage) + QLatin1Char('\n') + path +
                                                 QLatin1Char('\n') + QString::fromLocal8Bit(load.reason.c_str()));
    return;
  }
  ctx.dumpFile = IdentityOf(DiskPath(path).toStdString());
  AnalysisOutcome outcome = AnalyseWithProgress(ctx, owner, load.bytes);
  bool tidied = false;

  // A rejected dump, and one with nothing in it to analyse (empty, or blank
  // lines only), leave both texts empty and say why.
  if (!outcome.accepted || outcome.report.empty()) {
    const std::string_view why = outcome.accepted ? kNothingToAnalyseMessage : kRejectMessage;
    ctx.ui.beep();
    result.setReport(QString());
    result.setRawText(QString());
    result.setWarnings({});
    ctx.ui.messageWithDetails(owner, QString::fromUtf8(why.data(), static_cast<qsizetype>(why.size())),
                              FindingsForWindow(outcome.findings).join(QLatin1Char('\n')));
    // A capture in another layout that tidies into a dump: offered tidied
    // (the file itself is not touched).
    if (outcome.accepted) return;
    const TidyOutcome tidy = TidyDump(load.bytes);
    if (!tidy.ok || !ctx.ui.ask(owner, WindowText(kTidyQuestion))) return;
    ctx.ui.setBusy(true);
    outcome = AnalyseWithProgress(ctx, owner, tidy.dump);
    if (!outcome.accepted || outcome.report.empty()) return;
    tidied = true;
  }
  if (recording) result.offerWaterfall(diskPath);
  result.setRawText(QString::fromStdString(outcome.rawText));
  result.setReport(QString::fromStdString(outcome.report));
  QStringList warnings = FindingsForWindow(outcome.findings);
  // What the window shows is not the file's text: say so first.
  if (tidied) warnings.prepend(WindowText(kTidiedNote));
  result.setWarnings(warnings);
}

}  // namespace murelka
