/*
 * Implements the printing entry points inside the print library. The two AfterDialog functions
 * make a high-resolution printer and ask through UiServices::askPrint. On confirmation they hand
 * that printer to PrintText or PrintImage, which paint the whole document and end it.
 * RunPrintDialog and PrintToPdf are what the services call for the dialog and for PDF output.
 */
#include "shell/printing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "shell/services.h"
#include "shell/window_rules.h"

namespace murelka {

void PrintText(QPrinter& printer, const QString& text, const QFont& font) {
  // Line ends are made uniform first. "a\r\nb\rc" becomes "a\nb\nc"; with the added "\n" it splits
  // into a, b, c and an empty last item.
  QString body = text;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The text is one print item followed by a line end.
  const QStringList lines = (body + QLatin1Char('\n')).split(QLatin1Char('\n'));

  QPainter painter;
  if (!painter.begin(&printer)) return;  // the platform's error; nothing to add
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int lineHeight = metrics.lineSpacing();
  const QRect page = painter.viewport();
  int y = 0;
  for (const QString& line : lines) {
    // A new page starts when the next line would pass the page's bottom, but never before a page's
    // first line, so even a line taller than the page gets printed. With a page height of 1000 and
    // a spacing of 60, sixteen lines reach 960 and the seventeenth moves to the next page.
    if (y + lineHeight > page.height() && y > 0) {
      printer.newPage();
      y = 0;
    }
    painter.drawText(0, y + metrics.ascent(), line);
    y += lineHeight;
  }
  painter.end();
}

void PrintImage(QPrinter& printer, const QImage& image) {
  QPainter painter;
  if (!painter.begin(&printer)) return;  // the platform has said why
  const QRect area = painter.viewport();
  // The image is scaled up or down to fit: a 200 x 100 image in a 4000 x 5000 area is drawn at
  // 4000 x 2000.
  const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(area.topLeft(), size), image);
  painter.end();
}

void PrintTextAfterDialog(UiServices& ui, QWidget* parent, const QString& text) {
  QPrinter printer(QPrinter::HighResolution);
  if (!ui.askPrint(parent, printer)) return;
  PrintText(printer, text, JapaneseFixedFont(10.5));
}

void PrintImageAfterDialog(UiServices& ui, QWidget* parent, const QImage& image) {
  QPrinter printer(QPrinter::HighResolution);
  if (!ui.askPrint(parent, printer)) return;
  PrintImage(printer, image);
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

}  // namespace murelka
