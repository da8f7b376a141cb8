/*
 * Runs the murelka-morse helper on a recording through the shared progress runner and maps each
 * outcome onto RecordingDecode. A missing helper or a failed run leaves the default Failed result
 * with a reason. A cancel gives Cancelled. A finished run hands back the helper's output as the
 * copy.
 */
#include "result/recording_decode.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "analysis/printable.h"
#include "ui/app_context.h"
#include "result/helper_progress.h"
#include "result/waterfall_window.h"
#include "ui/window_text.h"

#ifndef MURELKA_HELPER_DIR
// Relative to the program's own folder. Here it only names the place searched in the message.
#define MURELKA_HELPER_DIR "../libexec/murelka"
#endif

namespace murelka {

const char* const kCannotDecodeMessage = QT_TRANSLATE_NOOP("murelka", "録音を解読できませんでした。");

QString MissingRecordingHelperReason(const QString& helper) {
  // A compile-time switch: when it is false, the message is a fixed explanation instead of a
  // folder.
  if (!MURELKA_WITH_RECORDINGS)
    return WindowText(QT_TRANSLATE_NOOP(
        "murelka", "Windows版の murelka は録音の解読と受信をしません。録音のコピーは Linux版の murelka-cli morse で作って下さい。"));
  return WindowText(QT_TRANSLATE_NOOP("murelka", "%1 がありません（%2）"))
      .arg(helper, QCoreApplication::applicationDirPath() + QStringLiteral("/" MURELKA_HELPER_DIR));
}

QString MorseHelperPath() { return HelperProgramPath(QStringLiteral("murelka-morse")); }

RecordingDecode DecodeRecordingForWindows(AppContext& ctx, QWidget* owner, const QByteArray& diskPath) {
  RecordingDecode outcome;
  const QString helper = MorseHelperPath();
  // The result is still Failed from its default, so only the reason needs filling.
  if (helper.isEmpty()) {
    outcome.reason = MissingRecordingHelperReason(QStringLiteral("murelka-morse"));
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
    // Removes every occurrence of the prefix, built as PrintableName renders the path. For
    // example, "murelka-cli: rec.wav: X" becomes "X".
    outcome.reason.replace(prefix, QString());
    return outcome;
  }
  outcome.copy = run.output;
  outcome.result = RecordingDecode::Result::Copied;
  return outcome;
}

}  // namespace murelka
