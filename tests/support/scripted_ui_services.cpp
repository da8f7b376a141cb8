/*
 * Implements the scripted UiServices. Each service call first appends a UiCall to `calls`, then
 * answers from the queues `answers`, `printAnswers` and `modalSteps`, each taken from the front.
 * An empty queue means Yes, a confirmed print, or a modal window shown and hidden at once.
 * Describe turns the recorded calls into text for failure output.
 */
#include "scripted_ui_services.h"

#include <QDialog>
#include <QStringList>

#include "ui/printing.h"

namespace murelka {

QString Describe(const UiCall& call) {
  // The order must match UiCall::Kind, since the kind indexes this table directly.
  static const char* const kNames[] = {"Beep", "Message", "Ask",  "AskPrint",      "Modal",
                                       "End",  "Busy",    "Idle", "ProcessEvents", "OpenDocument"};
  QString name = QString::fromLatin1(kNames[call.kind]);
  // E.g. a Beep prints as "Beep", a Message with text t as "Message(t)".
  return call.text.isEmpty() ? name : name + "(" + call.text + ")";
}

QString Describe(const std::vector<UiCall>& calls) {
  QStringList parts;
  for (const UiCall& call : calls) parts << Describe(call);
  return parts.join(", ");
}

std::vector<QString> ScriptedUiServices::textsOf(UiCall::Kind kind) const {
  std::vector<QString> texts;
  for (const UiCall& call : calls) {
    if (call.kind == kind) texts.push_back(call.text);
  }
  return texts;
}

int ScriptedUiServices::count(UiCall::Kind kind) const { return static_cast<int>(textsOf(kind).size()); }

void ScriptedUiServices::beep() { calls.push_back({UiCall::Beep, {}}); }

void ScriptedUiServices::message(QWidget*, const QString& text) {
  calls.push_back({UiCall::Message, text});
  if (onMessage) onMessage(text);
}

void ScriptedUiServices::messageWithDetails(QWidget* parent, const QString& text, const QString& detailText) {
  // Stored before message() records the call and runs onMessage, so onMessage already sees these
  // details.
  details.push_back(detailText);
  message(parent, text);
}

bool ScriptedUiServices::ask(QWidget*, const QString& text) {
  calls.push_back({UiCall::Ask, text});
  if (onMessage) onMessage(text);
  if (answers.empty()) return true;
  bool answer = answers.front();
  answers.pop_front();
  return answer;
}

bool ScriptedUiServices::askPrint(QWidget*, QPrinter& printer) {
  calls.push_back({UiCall::AskPrint, {}});
  bool answer = true;
  if (!printAnswers.empty()) {
    answer = printAnswers.front();
    printAnswers.pop_front();
  }
  // The printer is changed only on a Yes; a No leaves it untouched.
  if (answer && !printerName.isEmpty()) ChoosePrinter(printer, printerName);
  if (answer && !pdfPath.isEmpty()) PrintToPdf(printer, pdfPath);
  return answer;
}

int ScriptedUiServices::showModal(QDialog& dialog) {
  calls.push_back({UiCall::Modal, dialog.objectName()});
  // Reset before showing, so a step that neither accepts nor rejects, or no step at all, yields 0.
  dialog.setResult(0);
  dialog.show();
  if (!modalSteps.empty()) {
    auto step = std::move(modalSteps.front());
    // Popped before it runs, so a modal window opened from inside the step takes the next step in
    // the queue.
    modalSteps.pop_front();
    step(dialog);
  }
  if (dialog.isVisible()) dialog.hide();
  return dialog.result();
}

void ScriptedUiServices::endProgram() {
  calls.push_back({UiCall::End, {}});
  // Recorded before the throw, so End is in `calls` even though the throw unwinds the caller.
  throw ProgramEnded();
}

void ScriptedUiServices::setBusy(bool busy) {
  // Counts nesting: matched Busy and Idle calls bring it back to 0.
  busyDepth += busy ? 1 : -1;
  calls.push_back({busy ? UiCall::Busy : UiCall::Idle, {}});
}

void ScriptedUiServices::processEvents() {
  calls.push_back({UiCall::ProcessEvents, {}});
  if (onProcessEvents) onProcessEvents();
}

bool ScriptedUiServices::openDocument(const QString& path) {
  calls.push_back({UiCall::OpenDocument, path});
  // Nothing is opened; the path is only recorded and success reported.
  return true;
}

}  // namespace murelka
