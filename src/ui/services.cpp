#include "ui/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "ui/printing.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"

namespace murelka {

void QtUiServices::beep() { QApplication::beep(); }

void PrepareMessageBox(QMessageBox& box, bool question) {
  box.setIcon(QMessageBox::NoIcon);
  box.setWindowTitle(QString::fromUtf8(kMessageTitle));
  box.setFont(JapaneseFixedFont(9.75));
  if (question) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(WindowText(QT_TRANSLATE_NOOP("murelka", "はい(&Y)")));
    box.button(QMessageBox::No)->setText(WindowText(QT_TRANSLATE_NOOP("murelka", "いいえ(&N)")));
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(WindowText(QT_TRANSLATE_NOOP("murelka", "ＯＫ")));  // as the program's own windows write it
  }
}

void QtUiServices::message(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  box.setText(text);
  PrepareMessageBox(box, false);
  box.exec();
}

void QtUiServices::messageWithDetails(QWidget* parent, const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageTitle), text, QMessageBox::Ok, parent);
  box.setDetailedText(details);
  box.exec();
}

bool QtUiServices::ask(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  box.setText(text);
  PrepareMessageBox(box, true);
  return box.exec() == QMessageBox::Yes;
}

bool QtUiServices::askPrint(QWidget* parent, QPrinter& printer) { return RunPrintDialog(parent, printer); }

int QtUiServices::showModal(QDialog& dialog) { return dialog.exec(); }

void QtUiServices::endProgram() {
  // Straight out: no event loop beneath a modal window gets to run again.
  std::fflush(nullptr);
  std::_Exit(0);
}

void QtUiServices::setBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUiServices::processEvents() {
  // Repaints and exposure only: clicks and keys wait until the command is over,
  // when the windows beneath the next modal window no longer take them.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtUiServices::openDocument(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace murelka
