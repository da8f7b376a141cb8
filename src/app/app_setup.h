// What the program sets up once, before its first window: the windows' icon,
// the style (no icons on dialog buttons), the Japanese font of the message
// boxes, menus and Qt's dialogs, and the texts in the language chosen at
// start (Qt's own and the windows'). The program, its start-up and memory
// benchmarks use the same.
#pragma once

class QApplication;

namespace murelka {

void SetUpApplication(QApplication& app);

// The windows' texts and Qt's own in the language of CurrentLanguage()
// (translation.h), in place of those of an earlier call.
void InstallTranslations(QApplication& app);

}  // namespace murelka
