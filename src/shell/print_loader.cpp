#include "shell/print_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "shell/printing.h"
#include "shell/services.h"
#include "shell/window_rules.h"

namespace murelka {

namespace {

// The library beside the program first (where the build and an installation
// put it), then wherever the dynamic loader looks. Null, with the reason in
// `error`, when neither loads.
const PrintModule* LoadPrintModule(QString& error) {
  static const PrintModule* module = nullptr;
  if (module != nullptr) return module;
  const QString name = QStringLiteral(MURELKA_PRINT_LIBRARY);
  for (const QString& file : {QDir(QCoreApplication::applicationDirPath()).filePath(name), name}) {
    QLibrary library(file);
    using Entry = const PrintModule* (*)();
    if (auto entry = reinterpret_cast<Entry>(library.resolve("murelka_print_module"))) {
      module = entry();  // the library stays loaded until the program ends
      return module;
    }
    if (error.isEmpty()) error = library.errorString();
  }
  return nullptr;
}

const PrintModule* PrintModuleOrSay(UiServices& ui, QWidget* parent) {
  QString error;
  const PrintModule* module = LoadPrintModule(error);
  if (module == nullptr) {
    ui.complain(parent, QStringLiteral("印刷機能を読み込めませんでした。\n%1").arg(error));
  }
  return module;
}

}  // namespace

void PrintTextAfterDialog(UiServices& ui, QWidget* parent, const QString& text) {
  if (const PrintModule* module = PrintModuleOrSay(ui, parent)) {
    module->printText(ui, parent, text, JapaneseFixedFont(10.5));
  }
}

void PrintImageAfterDialog(UiServices& ui, QWidget* parent, const QImage& image) {
  if (const PrintModule* module = PrintModuleOrSay(ui, parent)) module->printImage(ui, parent, image);
}

bool RunPrintDialog(QWidget* parent, QPrinter& printer) {
  QString error;
  const PrintModule* module = LoadPrintModule(error);
  return module != nullptr && module->runPrintDialog(parent, printer);
}

void PrintToPdf(QPrinter& printer, const QString& path) {
  QString error;
  if (const PrintModule* module = LoadPrintModule(error)) module->printToPdf(printer, path);
}

}  // namespace murelka
