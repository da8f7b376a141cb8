#include "result/recording_decode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include "analysis/printable.h"
#include "analysis/translation.h"
#include "ui/app_context.h"
#include "result/progress_window.h"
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
  ProgressWindow window(owner);
  window.messageLabel->setText(WindowText(QT_TRANSLATE_NOOP("murelka", "録音を解読中。お待ち下さい。")));
  window.OfferCancel();
  window.ShowStep(-1, 100);

  QProcess process;
  QString said;        // what the helper says besides its progress, one line each
  QByteArray pending;  // the start of a line not yet ended
  auto takeLines = [&] {
    pending += process.readAllStandardError();
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
      const QString line = QString::fromUtf8(pending.left(end)).trimmed();
      pending.remove(0, end + 1);
      if (line.startsWith(QStringLiteral("progress ")))
        window.ShowStep(line.mid(9).toInt() - 1, 100);
      else if (!line.isEmpty())
        said += (said.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
  };
  QObject::connect(&process, &QProcess::readyReadStandardError, &window, takeLines);
  QObject::connect(&process, &QProcess::finished, &window, [&] { window.accept(); });
  QObject::connect(&process, &QProcess::errorOccurred, &window, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) window.accept();
  });
  process.start(helper,
                {QStringLiteral("--lang"), QString::fromUtf8(CurrentLanguage().data(), CurrentLanguage().size()),
                 QStringLiteral("--progress"), QStringLiteral("--"), QString::fromLocal8Bit(diskPath)});
  ctx.ui.showModal(window);
  if (process.state() != QProcess::NotRunning) {
    // Cancelled (or the window closed): the helper is stopped, nothing is used.
    process.kill();
    process.waitForFinished(-1);
    outcome.result = RecordingDecode::Result::Cancelled;
    return outcome;
  }
  takeLines();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    // The helper's message names the file as murelka-cli does; the window names it itself.
    const QString prefix = QString::fromStdString("murelka-cli: " + PrintableName(diskPath.toStdString()) + ": ");
    outcome.reason = said.isEmpty() ? process.errorString() : said;
    outcome.reason.replace(prefix, QString());
    return outcome;
  }
  outcome.copy = process.readAllStandardOutput();
  outcome.result = RecordingDecode::Result::Copied;
  return outcome;
}

}  // namespace murelka
