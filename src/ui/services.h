// The one door through which every window reaches the things that block, make
// a sound or leave the program: message boxes, the Yes/No question, the print
// dialog, the beep, the hourglass pointer, event processing during the
// analysis, modal showing of windows and ending the program.
//
// Windows never call QMessageBox, QPrintDialog, QApplication::beep(),
// QDialog::exec() or exit() themselves; they call these members instead. The
// program passes a QtUiServices; tests pass a ScriptedUiServices
// (tests/support/scripted_ui_services.h), which records every call and answers from a script.
#pragma once

#include <QString>
#include <memory>

class QDialog;
class QMessageBox;
class QPrinter;
class QWidget;

namespace murelka {

class UiServices {
 public:
  virtual ~UiServices() = default;

  // A short sound for an error of the user's doing. Callers that need "beep,
  // then a message" call beep() and then message().
  virtual void beep() = 0;

  // A message box with the text, one OK button, title "murelka", no icon and
  // no beep of its own. Returns when the user has closed it.
  virtual void message(QWidget* parent, const QString& text) = 0;
  // The same box, with `details` behind its details button (the box's own
  // "Show Details..." button; the details are plain text, one item a line).
  virtual void messageWithDetails(QWidget* parent, const QString& text, const QString& details) = 0;

  // An error of the user's doing: the beep, then the message box.
  void complain(QWidget* parent, const QString& text) {
    beep();
    message(parent, text);
  }

  // A question with Yes and No buttons, title "murelka", no beep. True on Yes.
  virtual bool ask(QWidget* parent, const QString& text) = 0;

  // The print dialog: the platform's standard dialog for `printer`, with
  // printing to a file and printing a selection disabled and one copy. True
  // when the user confirms it (the printer is then set up as chosen), false
  // when the user cancels: the caller then prints nothing.
  virtual bool askPrint(QWidget* parent, QPrinter& printer) = 0;

  // Shows a window modally over its opener (the dialog's parent) and returns
  // when it has been closed; returns the dialog's result code. EVERY modal
  // window of the program is shown through here (windows are QDialogs).
  // Real side: dialog.exec(). Test side: shows the dialog, runs the next
  // scripted step on it synchronously, then hides it if it is still visible.
  virtual int showModal(QDialog& dialog) = 0;

  // Ends the program at once: no window is asked, nothing is saved, and no
  // code that waits beneath a modal window runs afterwards. Never returns
  // (the test side throws ProgramEnded instead).
  [[noreturn]] virtual void endProgram() = 0;

  // The hourglass pointer over every window while `busy`; calls nest.
  virtual void setBusy(bool busy) = 0;

  // Lets pending window events run (repaints, exposure) in the middle of a
  // long command; user input to any window is held back meanwhile, so no other
  // command can start.
  virtual void processEvents() = 0;

  // Opens a document (the user guide) in the desktop's program for its kind,
  // without waiting for it. False when no program could be started.
  virtual bool openDocument(const QString& path) = 0;
};

// The real implementation on Qt Widgets and Qt Print Support.
class QtUiServices final : public UiServices {
 public:
  void beep() override;
  void message(QWidget* parent, const QString& text) override;
  void messageWithDetails(QWidget* parent, const QString& text, const QString& details) override;
  bool ask(QWidget* parent, const QString& text) override;
  bool askPrint(QWidget* parent, QPrinter& printer) override;
  int showModal(QDialog& dialog) override;
  [[noreturn]] void endProgram() override;
  void setBusy(bool busy) override;
  void processEvents() override;
  bool openDocument(const QString& path) override;
};

// The title of every message box and question of the program.
inline const char* const kMessageTitle = "murelka";

// The look of the program's message boxes: title "murelka", no icon, the
// program's Japanese font, and "ＯＫ", or "はい(Y)" and "いいえ(N)" (Yes the
// default) when `question`.
void PrepareMessageBox(QMessageBox& box, bool question);

// The message box of `text`: a QMessageBox as PrepareMessageBox makes it, or,
// when that would not fit the available screen (a list of a thousand
// warnings), a box of the same look whose text scrolls inside a frame that
// fits the screen, with the OK button in view.
std::unique_ptr<QDialog> NewMessageBox(QWidget* parent, const QString& text);

}  // namespace murelka
