/*
 * Prints the program's text and pictures and words the failures. The AfterDialog helpers ask
 * through UiServices, print, and on failure complain with PrintFailureMessage. RunPrintDialog,
 * PrintToPdf and ChoosePrinter set the printer up for the services.
 */
#include "ui/printing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "ui/services.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"

namespace murelka {

bool PrintText(QPrinter& printer, const QString& text, const QFont& font) {
  QString body = text;
  // CR LF is replaced first so that it becomes one line end, not two: "a\r\nb\rc" becomes
  // "a\nb\nc".
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The text is one print item followed by a line end.
  const QStringList lines = (body + QLatin1Char('\n')).split(QLatin1Char('\n'));

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int lineHeight = metrics.lineSpacing();
  const QRect page = painter.viewport();
  int y = 0;
  for (const QString& line : lines) {
    // A page takes as many lines as fit. With a 1000-pixel page and 60-pixel lines, lines start at
    // 0 through 900, and the seventeenth opens a new page. The y > 0 test keeps at least one line
    // on each page, even a line taller than the page.
    if (y + lineHeight > page.height() && y > 0) {
      printer.newPage();
      y = 0;
    }
    // drawText places text on its baseline, so adding the ascent puts the top of the line at y.
    painter.drawText(0, y + metrics.ascent(), line);
    y += lineHeight;
  }
  // end() finishes the job, and the printer's Error state also counts as a failure.
  return painter.end() && printer.printerState() != QPrinter::Error;
}

bool PrintImage(QPrinter& printer, const QImage& image) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect area = painter.viewport();
  // For example, an 800x600 image in a 4800x6800 area is drawn at 4800x3600.
  const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(area.topLeft(), size), image);
  return painter.end() && printer.printerState() != QPrinter::Error;
}

QString PrintFailureMessage(const QPrinter& printer) {
  const QString message = WindowText(QT_TRANSLATE_NOOP("murelka", "印刷できませんでした。")) + QLatin1Char('\n');
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // No printer, or one the print system does not know (any more): Qt then
    // falls back to a PDF file of no name.
    if (printer.outputFileName().isEmpty()) return message + WindowText(QT_TRANSLATE_NOOP("murelka", "プリンタがありません。"));
    return message + WindowText(QT_TRANSLATE_NOOP("murelka", "ファイル：%1")).arg(printer.outputFileName());
  }
  return message + WindowText(QT_TRANSLATE_NOOP("murelka", "プリンタ：%1")).arg(printer.printerName());
}

void PrintTextAfterDialog(UiServices& ui, QWidget* parent, const QString& text) {
  QPrinter printer(QPrinter::HighResolution);
  if (!ui.askPrint(parent, printer)) return;
  // The failure message reads the printer after the job, so it names the queue or file that the
  // dialog chose.
  if (!PrintText(printer, text, JapaneseFixedFont(10.5))) ui.complain(parent, PrintFailureMessage(printer));
}

void PrintImageAfterDialog(UiServices& ui, QWidget* parent, const QImage& image) {
  QPrinter printer(QPrinter::HighResolution);
  if (!ui.askPrint(parent, printer)) return;
  if (!PrintImage(printer, image)) ui.complain(parent, PrintFailureMessage(printer));
}

bool RunPrintDialog(QWidget* parent, QPrinter& printer) {
  printer.setCopyCount(1);  // before the dialog takes its figures from the printer
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  return dialog.exec() == QDialog::Accepted;
}

void PrintToPdf(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
}

void ChoosePrinter(QPrinter& printer, const QString& name) {
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(name);
}

}  // namespace murelka
