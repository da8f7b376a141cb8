#include "result/open_dump.h"

#include <QDir>
#include <algorithm>

#include "platform/system.h"
#include "result/analyse_dump.h"
#include "result/result_window.h"
#include "ui/app_context.h"
#include "ui/chooser.h"
#include "ui/file_names.h"

namespace murelka {

namespace {

// Analyses the dump at `path` into a freshly loaded result window and shows it
// when there is a report. True when the user left it with its back command.
bool AnalyseAndShowResult(AppContext& ctx, QWidget& opener, const QString& path) {
  // The result window is loaded when the path is written into it; the
  // analysis fills it, and it is shown only when there is a report.
  ResultWindow result(ctx, &opener);
  result.setFileCaption(path);
  result.setReport(QString());
  AnalyseIntoResultWindow(ctx, result);
  if (result.report().isEmpty()) return false;
  ctx.ui.showModal(result);
  return result.backRequested();
}

}  // namespace

void ChooseAndOpenDump(AppContext& ctx, QWidget& opener) {
  for (;;) {
    const QString path = ShowChooser(ctx, opener, ChooserMode::OpenDump);
    if (path.isEmpty() || !AnalyseAndShowResult(ctx, opener, path)) return;
  }
}

void OpenDump(AppContext& ctx, QWidget& opener, const QString& path) {
  // As if chosen in the chooser: the path in full, its folder the current one
  // (reached by its bytes on disk: a folder name may be code page 932).
  const QString full = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : CurrentFolder() + QLatin1Char('/') + path);
  const QString folder = full.left(std::max<qsizetype>(full.lastIndexOf(QLatin1Char('/')), 1));
  if (!platform::ChangeFolder(DiskPath(folder).toStdString())) {
    // The analysis then says what is wrong with the path; the chooser opens where it can.
  }
  if (AnalyseAndShowResult(ctx, opener, QDir::toNativeSeparators(full))) ChooseAndOpenDump(ctx, opener);
}

}  // namespace murelka
