// Printing text: the report of the result window and the bar chart text.
#pragma once

#include <QString>

class QPrintDialog;
class QPrinter;

namespace murelka {

// Sends `text` (lines ending in CR LF, or LF) to `printer`, one printed line
// per text line, in the Japanese fixed-pitch font, from the top of the first
// page and across as many pages as it needs, then ends the document. Lines too
// long for the page are cut at its edge, never wrapped. Call after a confirmed
// UiServices::askPrint().
void PrintText(QPrinter& printer, const QString& text);

// The presets of the print dialog: no printing to a file, no selection, one copy.
void PresetPrintDialog(QPrintDialog& dialog);

}  // namespace murelka
