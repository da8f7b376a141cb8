/*
 * Runs a helper program behind a modal progress window: the helper's stderr is split into lines,
 * "progress N" lines move the bar and any other lines are kept as its message; the window closes
 * when the process finishes or fails to start, and a process still running after the window closes
 * means a cancel.
 */
#include "result/helper_progress.h"

#include <QLabel>
#include <QProcess>

#include <string>

#include "analysis/translation.h"
#include "recording/helper_arguments.h"
#include "result/progress_window.h"
#include "ui/app_context.h"

namespace murelka {

HelperRun RunHelperWithProgress(AppContext& ctx, QWidget* owner, const QString& message, const QString& helper,
                                const QStringList& options, const QByteArray& diskPath) {
  HelperRun run;
  ProgressWindow window(owner);
  window.messageLabel->setText(message);
  window.OfferCancel();
  window.ShowStep(-1, 100);

  QProcess process;
  QByteArray pending;  // the start of a line not yet ended
  // Stderr may arrive in pieces, so only full lines are taken and the rest waits in pending;
  // "progress 5" shows step 4 of 100.
  auto takeLines = [&] {
    pending += process.readAllStandardError();
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
      const QString line = QString::fromUtf8(pending.left(end)).trimmed();
      pending.remove(0, end + 1);
      if (line.startsWith(QStringLiteral("progress ")))
        window.ShowStep(line.mid(9).toInt() - 1, 100);
      else if (!line.isEmpty())
        run.said += (run.said.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
  };
  QObject::connect(&process, &QProcess::readyReadStandardError, &window, takeLines);
  QObject::connect(&process, &QProcess::finished, &window, [&] { window.accept(); });
  // Closing on a failed start lets showModal return; the process is then not running, and its
  // errorString becomes the message.
  QObject::connect(&process, &QProcess::errorOccurred, &window, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) window.accept();
  });
  const std::string path(diskPath.constData(), static_cast<std::size_t>(diskPath.size()));
  // The helper speaks the windows' language (--lang first, as it takes it).
  process.start(helper, QStringList{QStringLiteral("--lang"),
                                    QString::fromUtf8(CurrentLanguage().data(), static_cast<qsizetype>(CurrentLanguage().size()))} +
                            options + QStringList{QStringLiteral("--path-hex"), QString::fromStdString(PathHex(path))});
  ctx.ui.showModal(window);
  // Still running here means the window was closed before the process finished.
  if (process.state() != QProcess::NotRunning) {
    // Cancelled (or the window closed): the helper is stopped, nothing is used.
    process.kill();
    process.waitForFinished(-1);
    run.result = HelperRun::Result::Cancelled;
    return run;
  }
  // Takes the stderr left unread when the finished signal closed the window.
  takeLines();
  // A crash or a nonzero exit leaves result as Failed.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (run.said.isEmpty()) run.said = process.errorString();
    return run;
  }
  run.output = process.readAllStandardOutput();
  run.result = HelperRun::Result::Finished;
  return run;
}

}  // namespace murelka
