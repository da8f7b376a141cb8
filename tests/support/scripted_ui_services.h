// The test side of UiServices: records every call in order and answers from a
// script, so that every command of every window runs headless and without
// blocking. A library of its own (murelka_test_ui), for the window tests of
// every folder and the benches that drive windows.
//
//   ScriptedUiServices ui;
//   ui.answers = {false};                       // the next ask() says No
//   ui.modalSteps.push_back([](QDialog& d) {    // what happens in the next modal window
//     d.findChild<QPushButton*>("okButton")->click();
//   });
//   window.findChild<QPushButton*>("saveButton")->click();
//   EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"}, ...}));
//
// Modal windows nest: a step may click a button that shows another modal
// window; that one takes the next step from the queue. When the queue is empty
// a modal window is shown and closed again at once (recorded all the same).
// endProgram() throws ProgramEnded, which unwinds every waiting command: catch
// it in the test with EXPECT_THROW.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "ui/services.h"

namespace murelka {

struct UiCall {
  enum Kind { Beep, Message, Ask, AskPrint, Modal, End, Busy, Idle, ProcessEvents, OpenDocument };
  Kind kind;
  // Message/Ask: the text; OpenDocument: the path; Modal: the dialog's objectName (its class name).
  QString text;
  friend bool operator==(const UiCall&, const UiCall&) = default;
};

// Printable form for test failure output, e.g. "Message(データが正しくありません｡)".
QString Describe(const UiCall& call);
QString Describe(const std::vector<UiCall>& calls);

class ProgramEnded : public std::runtime_error {
 public:
  ProgramEnded() : std::runtime_error("the program was ended") {}
};

class ScriptedUiServices final : public UiServices {
 public:
  std::vector<UiCall> calls;

  // Answers of ask() in order; when empty, ask() answers Yes.
  std::deque<bool> answers;
  // Answers of askPrint() in order; when empty, askPrint() confirms.
  std::deque<bool> printAnswers;
  // When set, a confirmed askPrint() points the printer at this PDF file.
  QString pdfPath;
  // When set, a confirmed askPrint() chooses this queue of the print system,
  // as the print dialog returns it.
  QString printerName;
  // One step per modal window, in the order the windows open.
  std::deque<std::function<void(QDialog&)>> modalSteps;
  // Runs on every processEvents() (to look at the progress window, say).
  std::function<void()> onProcessEvents;
  // Runs inside every message() and ask() (the box is "open" meanwhile).
  std::function<void(const QString& text)> onMessage;

  int busyDepth = 0;
  // The details of every messageWithDetails(), in order.
  std::vector<QString> details;

  // The calls of one kind, in order (their texts).
  std::vector<QString> textsOf(UiCall::Kind kind) const;
  int count(UiCall::Kind kind) const;

  void beep() override;
  void message(QWidget* parent, const QString& text) override;
  // Recorded as a Message call; the details go to `details`, in order.
  void messageWithDetails(QWidget* parent, const QString& text, const QString& details) override;
  bool ask(QWidget* parent, const QString& text) override;
  bool askPrint(QWidget* parent, QPrinter& printer) override;
  int showModal(QDialog& dialog) override;
  [[noreturn]] void endProgram() override;
  void setBusy(bool busy) override;
  void processEvents() override;
  bool openDocument(const QString& path) override;
};

}  // namespace murelka
