// The information window of the Help menu: what the program is and whom to
// contact, closed by its only button "ＯＫ" (Enter).
#pragma once

#include <QDialog>

class QPushButton;

namespace murelka {

class InformationWindow : public QDialog {
  Q_OBJECT
 public:
  explicit InformationWindow(QWidget* opener);
  QPushButton* okButton;
};

}  // namespace murelka
