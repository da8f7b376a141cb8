#include "shell/printing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "shell/window_rules.h"

namespace murelka {

void PrintText(QPrinter& printer, const QString& text) {
  QString body = text;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The text is one print item followed by a line end.
  const QStringList lines = (body + QLatin1Char('\n')).split(QLatin1Char('\n'));

  QPainter painter;
  if (!painter.begin(&printer)) return;  // the platform's error; nothing to add
  const QFont font = JapaneseFixedFont(10.5);
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int lineHeight = metrics.lineSpacing();
  const QRect page = painter.viewport();
  int y = 0;
  for (const QString& line : lines) {
    if (y + lineHeight > page.height() && y > 0) {
      printer.newPage();
      y = 0;
    }
    painter.drawText(0, y + metrics.ascent(), line);
    y += lineHeight;
  }
  painter.end();
}

void PresetPrintDialog(QPrintDialog& dialog) {
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  if (QPrinter* printer = dialog.printer()) printer->setCopyCount(1);
}

}  // namespace murelka
