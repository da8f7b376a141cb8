// The how-to-use window of the Help menu: a sample dump and how to prepare
// one, closed by its button "ＯＫ" (Enter).
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace murelka {

class UiServices;

// Where the user guide murelka.txt is: in the documentation folder of the
// installation (or of the build), found from the program's own folder.
QString UserGuidePath();

// The twelve sample lines shown in the how-to-use window: two frames.
extern const char* const kSampleDumpLines[12];

class HowToUseWindow : public QDialog {
  Q_OBJECT
 public:
  // With `ui`, a second button offers to open the user guide murelka.txt.
  explicit HowToUseWindow(QWidget* opener, UiServices* ui = nullptr);
  QPushButton* okButton;
  QPushButton* guideButton = nullptr;
};

}  // namespace murelka
