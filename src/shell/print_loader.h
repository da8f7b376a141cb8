// The print commands' door to libmurelka_print (printing.h), which holds the
// printing code and pulls in Qt Print Support and the platform's printing
// system. It is loaded the first time one of these functions runs, not when
// the program starts. When it cannot be loaded, the user hears the beep and
// reads why in a message; nothing is printed.
#pragma once

#include <QString>

class QImage;
class QPrinter;
class QWidget;

namespace murelka {

class UiServices;

// The print dialog through ui.askPrint(), then `text` in the Japanese
// fixed-pitch font of 10.5 points, or `image`, when the user confirms.
void PrintTextAfterDialog(UiServices& ui, QWidget* parent, const QString& text);
void PrintImageAfterDialog(UiServices& ui, QWidget* parent, const QImage& image);

// For the services (they only ever get a printer that the library made, so it
// is loaded by then): the platform's print dialog, preset; and a printer
// pointed at a PDF file.
bool RunPrintDialog(QWidget* parent, QPrinter& printer);
void PrintToPdf(QPrinter& printer, const QString& path);

}  // namespace murelka
