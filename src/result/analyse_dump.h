// A dump analysed for the windows: reads the dump named by the result
// window's dumpPathLabel, runs the analysis with the progress window counting the
// frames, and puts the raw text and the report into the result window.
#pragma once

#include <QStringList>
#include <vector>

#include "analysis/findings.h"
#include "ui/messages.h"

namespace murelka {

struct AppContext;
class ResultWindow;

// Afterwards the result window's report is empty when nothing was analysed:
// the file could not be read (beep and a message with the path and the
// reason), the dump was rejected (beep, "データが正しくありません｡" with the
// findings as the box's details, both texts emptied, grids cleared), it held
// no frame (the same, with "解析できるデータがありません。") or it is not a
// regular file (a beep and a message with its path; a pipe is not waited on).
// An accepted dump's warnings go to the result window. A rejected dump that
// would pass once tidied (murelka-cli tidy) is then offered tidied: Yes
// analyses the tidied text as the file's, which the raw text shows.
void AnalyseIntoResultWindow(AppContext& ctx, ResultWindow& result);

// The findings as the windows show them, one a line: "3行目10文字目 警告：…".
QStringList FindingsForWindow(const std::vector<Finding>& findings);

// "整形して解析しますか？", asked after the rejection of a dump that tidies.
extern const char* const kTidyQuestion;
// The first line of the warnings of a capture analysed tidied.
extern const char* const kTidiedNote;

}  // namespace murelka
