#include "shell/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "shell/printing.h"

namespace murelka {

void QtUiServices::beep() { QApplication::beep(); }

void QtUiServices::message(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageTitle), text, QMessageBox::Ok, parent);
  box.exec();
}

void QtUiServices::messageWithDetails(QWidget* parent, const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageTitle), text, QMessageBox::Ok, parent);
  box.setDetailedText(details);
  box.exec();
}

bool QtUiServices::ask(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageTitle), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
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
