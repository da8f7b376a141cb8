#include "result/recording_decode.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "analysis/printable.h"
#include "ui/app_context.h"
#include "result/helper_progress.h"
#include "result/waterfall_window.h"
#include "ui/window_text.h"

#ifndef MURELKA_HELPER_DIR
#define MURELKA_HELPER_DIR "../libexec/murelka"
#endif

namespace murelka {

const char* const kCannotDecodeMessage = QT_TRANSLATE_NOOP("murelka", "録音を解読できませんでした。");

QString MorseHelperPath() { return HelperProgramPath(QStringLiteral("murelka-morse")); }

RecordingDecode DecodeRecordingForWindows(AppContext& ctx, QWidget* owner, const QByteArray& diskPath) {
  RecordingDecode outcome;
  const QString helper = MorseHelperPath();
  if (helper.isEmpty()) {
    outcome.reason = WindowText(QT_TRANSLATE_NOOP("murelka", "murelka-morse がありません（%1）"))
                         .arg(QCoreApplication::applicationDirPath() + QStringLiteral("/" MURELKA_HELPER_DIR));
    return outcome;
  }
  const HelperRun run = RunHelperWithProgress(ctx, owner, WindowText(QT_TRANSLATE_NOOP("murelka", "録音を解読中。お待ち下さい。")), helper,
                                              {QStringLiteral("--progress")}, diskPath);
  if (run.result == HelperRun::Result::Cancelled) {
    outcome.result = RecordingDecode::Result::Cancelled;
    return outcome;
  }
  if (run.result == HelperRun::Result::Failed) {
    // The helper's message names the file as murelka-cli does; the window names it itself.
    const QString prefix = QString::fromStdString("murelka-cli: " + PrintableName(diskPath.toStdString()) + ": ");
    outcome.reason = run.said;
    outcome.reason.replace(prefix, QString());
    return outcome;
  }
  outcome.copy = run.output;
  outcome.result = RecordingDecode::Result::Copied;
  return outcome;
}

}  // namespace murelka
