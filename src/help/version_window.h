// The version window of the Help menu: the version history, closed by its
// only button "ＯＫ" (Enter).
#pragma once

#include <QDialog>

class QPushButton;

namespace murelka {

class VersionWindow : public QDialog {
  Q_OBJECT
 public:
  explicit VersionWindow(QWidget* opener);
  QPushButton* okButton;
};

}  // namespace murelka
