#include "ui/messages.h"

namespace murelka {

const char* const kNotRegularFileMessage = "通常のファイルではありません。";
const char* const kDumpNotReplacedMessage = "解析したデータファイルです。上書きせずに、別の名前で保存して下さい。";

QString SaveFailedMessage(const QString& shownPath, const QString& reason) {
  return QStringLiteral("ファイルを保存できませんでした。\n%1\n%2").arg(shownPath, reason);
}

}  // namespace murelka
