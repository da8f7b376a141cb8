// The way of a dump into the result window: chosen in the file chooser, or
// named from outside the program, analysed with the progress window, and
// shown in the result window when there is a report.
#pragma once

#include <QString>

class QWidget;

namespace murelka {

struct AppContext;

// The main window's open command: the chooser in mode OpenDump over `opener`;
// the dump chosen is analysed and its result window shown modally. The result
// window's back command leads to the chooser again, over the same opener; any
// other way of closing it ends here.
void ChooseAndOpenDump(AppContext& ctx, QWidget& opener);

// A dump named from outside the program (its command line, a file dropped on
// the main window): analysed and shown as if it had been chosen in the chooser
// in mode OpenDump over `opener`; a rejected or unreadable dump gets its message;
// back from the result window leads to the chooser.
void OpenDump(AppContext& ctx, QWidget& opener, const QString& path);

}  // namespace murelka
