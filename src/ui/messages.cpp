/*
 * Holds message sources shared by several windows, marked for translation and translated where
 * they are used.
 */
#include "ui/messages.h"
#include "ui/window_text.h"

namespace murelka {

const char* const kNotRegularFileMessage = QT_TRANSLATE_NOOP("murelka", "通常のファイルではありません。");
const char* const kDumpNotReplacedMessage =
    QT_TRANSLATE_NOOP("murelka", "解析したデータファイルです。上書きせずに、別の名前で保存して下さい。");
const char* const kCannotReadMessage = QT_TRANSLATE_NOOP("murelka", "ファイルを読み込めませんでした。");

QString SaveFailedMessage(const QString& shownPath, const QString& reason) {
  // A single arg call fills both markers in one pass, so a "%2" inside the path is left as it is.
  return WindowText(QT_TRANSLATE_NOOP("murelka", "ファイルを保存できませんでした。\n%1\n%2")).arg(shownPath, reason);
}

}  // namespace murelka
