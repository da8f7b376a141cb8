// What the program sets up once, before its first window: the windows' icon,
// the style and Qt's own texts in Japanese. The program, its start-up and
// memory benchmarks use the same.
#pragma once

class QApplication;
class QTranslator;

namespace murelka {

void SetUpApplication(QApplication& app);

// Qt's own texts (the buttons of the message boxes, the print dialog, the text
// boxes' context menu) in Japanese like the rest of the program. Returns the
// installed translation (owned by `app`), or nullptr when Qt's Japanese
// translation is not installed: those texts then stay in English.
QTranslator* InstallJapaneseQtTexts(QApplication& app);

}  // namespace murelka
