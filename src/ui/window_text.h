// The windows' texts that stand outside a window class (constants, free
// functions), translated in the context "murelka" of translations/murelka_LANG.ts.
// Each such text is marked where it is written with QT_TRANSLATE_NOOP("murelka", ...),
// so that lupdate finds it; a window's own texts go through its tr().
#pragma once

#include <QCoreApplication>
#include <QString>

namespace murelka {

inline QString WindowText(const char* japanese) { return QCoreApplication::translate("murelka", japanese); }

}  // namespace murelka
