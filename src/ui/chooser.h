// The file chooser (FileChooser) as the other windows use it.
//
//   ShowChooser(ctx, *this, ChooserMode::ChartText, {.text = [this] { return chartText_; }});
//   const QString name = ShowChooser(ctx, *this, ChooserMode::GraphPicture);
//
// ShowChooser loads the chooser afresh over `opener` (lists at the current
// directory, caption and box colours of the mode, empty name, the pattern of
// ctx.filePattern), shows it modally through ctx.ui.showModal() and returns
// what its OK chose once it has closed (empty after back or end). The OK
// command of each mode:
//   OpenDump:  returns the full path; the caller analyses the file
//          (result/open_dump.h).
//   ReportText, ChartText:  writes target.text() to the named file and
//          returns its full path. The text, one more CR LF, is written in
//          code page 932, replacing the file only with a complete new one; a
//          failed write beeps, says so with the path and the reason, and
//          keeps the chooser open.
//   GraphPicture:  returns the name as typed (nothing else).
// In every mode OK also shows the full path as the result window's while that
// window is loaded (ctx.showDumpPath). In the modes other than OpenDump it asks
// "上書き保存しますか？" (No keeps the chooser open) whenever a file of that
// name exists, however the name was given; a name of blanks only is no name
// (a beep). The analysed dump itself (ctx.dumpFile) is never replaced.
// The lists show regular files (and links to them) and folders only; a name
// that stands for a pipe, a device or (OpenDump) a folder gets a beep and
// "通常のファイルではありません。" with its path, and the chooser stays open.
// Names on disk that are not UTF-8 are shown as code page 932 and reached by
// their own bytes (file_names.h).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace murelka {

struct AppContext;

enum class ChooserMode { OpenDump, ReportText, ChartText, GraphPicture };

// What modes ReportText and ChartText save; the chooser knows nothing else of
// the windows that open it.
struct ChooserTarget {
  // The text to save, exactly as the window shows it, lines ending in CR LF.
  std::function<QString()> text = {};
};

QString ShowChooser(AppContext& ctx, QWidget& opener, ChooserMode mode, const ChooserTarget& target = {});

// The mode's name as the chooser's chooserMode property holds it: "OpenDump", "ReportText", "ChartText", "GraphPicture".
QString ChooserModeName(ChooserMode mode);

}  // namespace murelka
