#include "drawing/japanese_fonts.h"

#include <QFontDatabase>

namespace murelka {

const QStringList& JapaneseFixedFamilies() {
  static const QStringList families = [] {
    const QStringList preferred{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")};
    // The plain family list: hasFamily() would ask the font matcher about
    // aliases once per face, which costs more than the whole list.
    const QStringList available = QFontDatabase::families();
    QStringList installed;
    for (const QString& family : preferred) {
      if (available.contains(family, Qt::CaseInsensitive)) installed << family;
    }
    return installed.isEmpty() ? preferred : installed;
  }();
  return families;
}

}  // namespace murelka
