// The file chooser (FileChooser) as the other windows use it.
//
//   ShowChooser(ctx, *this, ChooserMode::ChartText, {.text = [this] { return chartText_; }});
//   ShowChooser(ctx, *this, ChooserMode::GraphPicture, {.nameEdit = nameEdit});
//
// ShowChooser loads the chooser afresh over `opener` (lists at the current
// directory, caption and box colours of the mode, empty name, the pattern of
// ctx.filePattern) and shows it modally through ctx.ui.showModal(); it returns
// when the chooser's chain of windows has closed. The OK command of each mode:
//   OpenDump:  writes the full path into the result window's dumpPathLabel, closes the
//          chooser, analyses the file with the progress window and shows the
//          result window modally when there is a report.
//   ReportText:  writes the result window's report to the named file.
//   ChartText: writes target.text() to the named file.
//          Both write the text, one more CR LF, in code page 932, replacing the
//          file only with a complete new one; a failed write beeps, says so with
//          the path and the reason, and keeps the chooser open.
//   GraphPicture:  puts the name as typed into *target.nameEdit (nothing else).
// In every mode OK also sets the result window's dumpPathLabel (when it is loaded) to
// the full path. In the modes other than OpenDump it asks "上書き保存しますか？"
// (No keeps the chooser open) whenever a file of that name exists, however the
// name was given; a name of blanks only is no name (a beep).
// The lists show regular files (and links to them) and folders only; a name
// that stands for a pipe, a device or (OpenDump) a folder gets a beep and
// "通常のファイルではありません。" with its path, and the chooser stays open.
// Names on disk that are not UTF-8 are shown as code page 932 and reached by
// their own bytes (file_names.h).
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace murelka {

struct AppContext;

enum class ChooserMode { OpenDump, ReportText, ChartText, GraphPicture };

// Where modes ChartText and GraphPicture hand over; the chooser knows nothing else of the
// bar chart and line graph windows.
struct ChooserTarget {
  // ChartText: the text to save, exactly as the window shows it, lines ending in CR LF.
  std::function<QString()> text = {};
  // GraphPicture: receives the chosen file name as typed; left untouched on back.
  QLineEdit* nameEdit = nullptr;
};

void ShowChooser(AppContext& ctx, QWidget& opener, ChooserMode mode, const ChooserTarget& target = {});

// A dump named from outside the program (its command line, a file dropped on
// the main window): analysed and shown as if it had been chosen in the chooser
// in mode OpenDump over `opener`; a rejected or unreadable dump gets its message;
// back from the result window leads to the chooser.
void OpenDump(AppContext& ctx, QWidget& opener, const QString& path);

// The mode's name as the chooser's chooserMode property holds it: "OpenDump", "ReportText", "ChartText", "GraphPicture".
QString ChooserModeName(ChooserMode mode);

}  // namespace murelka
