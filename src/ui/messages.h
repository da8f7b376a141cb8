// The messages that more than one window gives.
#pragma once

#include <QString>

namespace murelka {

// What a pipe, a device or a folder named as a dump gets, followed by its path.
extern const char* const kNotRegularFileMessage;
// What a dump that cannot be read gets, followed by its path and the reason
// (the chooser says it of a name that is not there).
extern const char* const kCannotReadMessage;
// What a save onto the dump that the windows show gets (nothing is written).
extern const char* const kDumpNotReplacedMessage;
// A save that failed: "ファイルを保存できませんでした。", the path as shown and
// the system's reason, a line each.
QString SaveFailedMessage(const QString& shownPath, const QString& reason);

}  // namespace murelka
