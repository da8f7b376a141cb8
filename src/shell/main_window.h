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

class TlmCntr : public QMainWindow {
  Q_OBJECT

 public:
  explicit TlmCntr(AppContext& ctx);

  QPushButton* OpenComd;
  QPushButton* EndComd;
  QPushButton* HelpComd;
  QLabel* Label1;
  QComboBox* Combo1;
  SatellitePicture* Image1;

  QAction* S;     // name and version, disabled
  QMenu* H;       // "Help"
  QAction* Hlpe;  // "How to use"
  QAction* L;     // separator
  QAction* Info;  // "Information"
  QAction* Ver;   // "Version"

 protected:
  // A dump file dropped on the window is opened as if chosen in the chooser.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Open();
  void PopUpHelp();
  void ShowHelp(int which);

  AppContext& ctx_;
};

}  // namespace murelka
