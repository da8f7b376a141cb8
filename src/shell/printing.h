// Printing: the report of the result window, the bar chart text and the line
// graph picture. This code and Qt Print Support live in a small library of
// their own, libmurelka_print, which the program loads the first time the user
// prints (print_loader.h): starting the program maps neither of them.
#pragma once

#include <QString>

class QFont;
class QImage;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace murelka {

class UiServices;

// Sends `text` (lines ending in CR LF, or LF) to `printer`, one printed line
// per text line, in `font`, from the top of the first page and across as many
// pages as it needs, then ends the document. Lines too long for the page are
// cut at its edge, never wrapped. Call after a confirmed UiServices::askPrint().
void PrintText(QPrinter& printer, const QString& text, const QFont& font);

// The picture on one page of `printer`, as large as the printable area allows
// with its proportions kept, in the area's top-left corner; ends the document.
void PrintImage(QPrinter& printer, const QImage& image);

// The presets of the print dialog: no printing to a file, no selection, one copy.
void PresetPrintDialog(QPrintDialog& dialog);

// What the loader finds in the library: one table of entry points.
struct PrintModule {
  // A high-resolution printer, the print dialog through ui.askPrint(), then
  // the text or the picture when the user confirms.
  void (*printText)(UiServices& ui, QWidget* parent, const QString& text, const QFont& font);
  void (*printImage)(UiServices& ui, QWidget* parent, const QImage& image);
  // The platform's print dialog for `printer`, preset; true when confirmed.
  bool (*runPrintDialog)(QWidget* parent, QPrinter& printer);
  // Points `printer` at a PDF file instead of a printing device.
  void (*printToPdf)(QPrinter& printer, const QString& path);
};

}  // namespace murelka

// The library's one exported symbol.
extern "C" const murelka::PrintModule* murelka_print_module();
