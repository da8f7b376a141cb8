/*
 * Puts the UiServices contract on Qt Widgets. Every message box takes PrepareMessageBox's look.
 * message() goes through NewMessageBox, which swaps in a scrolling dialog when the box would not
 * fit the screen. The other members hand on to Qt: the print dialog through RunPrintDialog, modal
 * showing through exec(), the busy pointer through the override cursor stack, and the end of the
 * program through _Exit.
 */
#include "ui/services.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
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
    // With Yes as the default button, Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)
        ->setText(WindowText(QT_TRANSLATE_NOOP("murelka", "ＯＫ")));  // as the program's own windows write it
  }
}

std::unique_ptr<QDialog> NewMessageBox(QWidget* parent, const QString& text) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setText(text);
  PrepareMessageBox(*box, false);
  // With no parent, the primary screen is measured. With no screen at all, the plain box is
  // returned without being measured.
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return box;
  // The frame around the box (title bar, borders) is not in its size hint.
  constexpr int kWindowFramePixels = 64;
  const QSize room = screen->availableGeometry().size() - QSize(kWindowFramePixels, kWindowFramePixels);
  // For example, on an available height of 1040 pixels the room is 976, and a box whose size hint
  // is taller gets the scrolling dialog instead.
  if (box->sizeHint().height() <= room.height() && box->sizeHint().width() <= room.width()) return box;

  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("scrollingMessageBox"));
  dialog->setWindowTitle(QString::fromUtf8(kMessageTitle));
  dialog->setFont(JapaneseFixedFont(9.75));
  // The layout, the text and the button are owned by the dialog through their parents and go with
  // it.
  auto* layout = new QVBoxLayout(dialog.get());
  auto* lines = new QPlainTextEdit(text, dialog.get());
  lines->setObjectName(QStringLiteral("messageText"));
  lines->setReadOnly(true);
  // NoWrap keeps one message line per row, so the width below can follow the longest line.
  lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(lines);
  auto* ok = new QPushButton(WindowText(QT_TRANSLATE_NOOP("murelka", "ＯＫ")), dialog.get());
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // As wide as the longest line (within the room), as tall as the room allows.
  const QFontMetrics metrics(lines->font());
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  // For a longest line of 700 pixels in a room 1216 wide, this gives a width of 780. The height is
  // always the whole room.
  dialog->resize(std::min(room.width(), widest + 80), room.height());
  return dialog;
}

void QtUiServices::message(QWidget* parent, const QString& text) { NewMessageBox(parent, text)->exec(); }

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
    // Override cursors stack, so each setBusy(true) needs its own setBusy(false) before the normal
    // pointer returns.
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

// The path becomes a file URL so that the desktop picks a program by the file's kind. The result
// is openUrl's.
bool QtUiServices::openDocument(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace murelka
