/*
 * Finds helper programs beside the executable and shows a recording's waterfall picture.
 * ShowWaterfall runs murelka-graph through the progress runner, asking for a PNG on standard
 * output. It loads that output into an image and, if the image is usable, shows WaterfallWindow
 * modally. The window only displays, saves and prints the image it was given.
 */
#include "result/waterfall_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>

#include "drawing/picture_file.h"
#include "result/helper_progress.h"
#include "ui/app_context.h"
#include "ui/chooser.h"
#include "ui/messages.h"
#include "ui/file_names.h"
#include "ui/printing.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"

#ifndef MURELKA_HELPER_DIR
#define MURELKA_HELPER_DIR "../libexec/murelka"
#endif

namespace murelka {

QString HelperProgramPath(const QString& name) {
  // findExecutable adds Windows' .exe; it never looks in PATH when given folders.
  const QString folder = QCoreApplication::applicationDirPath();
  // The libexec folder is searched before the program's own folder, and the first match wins.
  const QString found = QStandardPaths::findExecutable(
      name, {QDir::cleanPath(folder + QStringLiteral("/" MURELKA_HELPER_DIR)), folder});
  // An empty search result stays empty. A match is returned as an absolute path.
  return found.isEmpty() ? QString() : QFileInfo(found).absoluteFilePath();
}

WaterfallWindow::WaterfallWindow(AppContext& ctx, QWidget* opener, const QImage& picture)
    : QDialog(opener), ctx_(ctx), picture_(picture) {
  setObjectName(QStringLiteral("WaterfallWindow"));
  setFont(JapaneseFixedFont(9.75));
  scrollArea = new QScrollArea(this);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setGeometry(TwipsRect(120, 120, 14160, 5880));
  // No parent is given here, because setWidget hands ownership to the scroll area.
  pictureLabel = new QLabel;
  pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
  pictureLabel->setPixmap(QPixmap::fromImage(picture_));
  // Sized to the image, so the scroll area covers the whole picture at full size.
  pictureLabel->resize(picture_.size());
  scrollArea->setWidget(pictureLabel);
  auto button = [&](const char* name, const QString& text, int left) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsRect(left, 6150, 1455, 495));
    b->setAutoDefault(false);
    return b;
  };
  saveButton = button("saveButton", tr("保存"), 120);
  printButton = button("printButton", tr("印刷"), 1800);
  backButton = button("backButton", tr("戻る"), 12825);
  connect(saveButton, &QPushButton::clicked, this, &WaterfallWindow::Save);
  connect(printButton, &QPushButton::clicked, this, [this] { PrintImageAfterDialog(ctx_.ui, this, picture_); });
  // Back accepts, and ShowWaterfall ignores the dialog's result.
  connect(backButton, &QPushButton::clicked, this, &QDialog::accept);
  SetUpSubWindow(*this, tr("ウォーターフォール"), 14400, 6900);
}

void WaterfallWindow::Save() {
  const QString name = ShowChooser(ctx_, *this, ChooserMode::GraphPicture);
  // An empty name means the chooser was left without a file.
  if (name.isEmpty()) return;
  // absoluteFilePath resolves a relative name against CurrentFolder() and leaves an absolute name
  // as it is.
  const QString path = QDir(CurrentFolder()).absoluteFilePath(name);
  QString reason;
  if (!WriteGraphPicture(DiskPath(path), picture_, reason))
    ctx_.ui.complain(this, SaveFailedMessage(QDir::toNativeSeparators(path), reason));
}

void ShowWaterfall(AppContext& ctx, QWidget& opener, const QByteArray& diskPath) {
  const QString helper = HelperProgramPath(QStringLiteral("murelka-graph"));
  QImage picture;
  QString reason;
  if (helper.isEmpty()) {
    reason = WindowText(QT_TRANSLATE_NOOP("murelka", "murelka-graph がありません"));
  } else {
    const HelperRun run =
        RunHelperWithProgress(ctx, &opener, WindowText(QT_TRANSLATE_NOOP("murelka", "ウォーターフォールを作成中。お待ち下さい。")), helper,
                              {QStringLiteral("--progress"), QStringLiteral("waterfall"), QStringLiteral("-o"), QStringLiteral("-")},
                              diskPath);
    // A cancel shows nothing at all, not even a message.
    if (run.result == HelperRun::Result::Cancelled) return;
    // Only a finished run is decoded as PNG. For any other result the picture stays null.
    if (run.result == HelperRun::Result::Finished) picture.loadFromData(run.output, "PNG");
    // The helper's words are kept whatever the result, but they are shown only when no picture
    // came out.
    reason = run.said;
  }
  // Covers a missing helper, a failed run, and output that is not a readable PNG.
  if (picture.isNull()) {
    ctx.ui.complain(&opener,
                    WindowText(QT_TRANSLATE_NOOP("murelka", "ウォーターフォールを描けませんでした。\n")) + reason);
    return;
  }
  WaterfallWindow window(ctx, &opener, picture);
  ctx.ui.showModal(window);
}

}  // namespace murelka
