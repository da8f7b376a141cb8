// Printing: the report of the result window, the bar chart text and the line
// graph picture.
#pragma once

#include <QString>

class QFont;
class QImage;
class QPrinter;
class QWidget;

namespace murelka {

class UiServices;

// Sends `text` (lines ending in CR LF, or LF) to `printer`, one printed line
// per text line, in `font`, from the top of the first page and across as many
// pages as it needs, then ends the document. Lines too long for the page are
// cut at its edge, never wrapped. Call after a confirmed UiServices::askPrint().
// True when the job went out; false when it could not start or failed.
bool PrintText(QPrinter& printer, const QString& text, const QFont& font);

// The picture on one page of `printer`, as large as the printable area allows
// with its proportions kept, in the area's top-left corner; ends the document.
// True when the job went out.
bool PrintImage(QPrinter& printer, const QImage& image);

// "印刷できませんでした。" and what is known of the failed job: the printer,
// the file it was to be written to, or that there is no printer.
QString PrintFailureMessage(const QPrinter& printer);

// The print dialog through ui.askPrint() for a high-resolution printer, then
// `text` in the Japanese fixed-pitch font of 10.5 points, or `image`, when the
// user confirms.
void PrintTextAfterDialog(UiServices& ui, QWidget* parent, const QString& text);
void PrintImageAfterDialog(UiServices& ui, QWidget* parent, const QImage& image);

// For the services: the platform's print dialog for `printer` with one copy,
// no printing to a file and no selection (true when confirmed); `printer`
// pointed at a PDF file instead of a device, or at the print system's queue
// `name`, as choosing it in the print dialog does.
bool RunPrintDialog(QWidget* parent, QPrinter& printer);
void PrintToPdf(QPrinter& printer, const QString& path);
void ChoosePrinter(QPrinter& printer, const QString& name);

}  // namespace murelka
