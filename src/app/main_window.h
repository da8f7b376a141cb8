// The main window: open a dump, pick the file type, help, end.
#pragma once

#include <QMainWindow>

class QAction;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QPushButton;

namespace murelka {

struct AppContext;
class SatellitePicture;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(AppContext& ctx);

  QPushButton* openButton;
  QPushButton* endButton;
  QPushButton* helpButton;
  QPushButton* listenButton;  // the listening window, below the others
  QLabel* fileTypeLabel;
  QComboBox* fileTypeCombo;
  SatellitePicture* satellitePicture;

  QAction* titleAction;        // name and version, disabled
  QMenu* helpMenu;             // "Help"
  QAction* howToUseAction;     // "How to use"
  QAction* separatorAction;    // separator
  QAction* informationAction;  // "Information"
  QAction* versionAction;      // "Version"

 protected:
  // A dump file dropped on the window is opened as if chosen in the chooser.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Open();
  // The file list's pattern of the chosen file type.
  QString FilePattern() const;
  void PopUpHelp();
  void ShowHelp(int which);

  AppContext& ctx_;
};

}  // namespace murelka
