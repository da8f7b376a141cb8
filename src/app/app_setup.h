// What the program sets up once, before its first window: the windows' icon,
// the style (no icons on dialog buttons), the Japanese font of the message
// boxes, menus and Qt's dialogs, and Qt's own texts in Japanese. The program,
// its start-up and memory benchmarks use the same.
#pragma once

class QApplication;

namespace murelka {

void SetUpApplication(QApplication& app);

}  // namespace murelka
