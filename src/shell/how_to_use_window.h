// The three information windows of the Help menu: how to use, about, version.
// Each is closed by its only button "ＯＫ" (Enter).
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace murelka {

class UiServices;

// Where the user guide murelka.txt is: in the documentation folder of the
// installation (or of the build), found from the program's own folder.
QString UserGuidePath();

// The twelve sample lines shown in the how-to-use window: two frames.
extern const char* const kSampleDumpLines[12];

// The lines of one section ("version" or "contact") of the distributor's text
// (distributor.txt, built into the program): the version history and the
// contact lines, which whoever distributes the program fills in.
QStringList DistributorLines(const QString& section);

class TlmHlpe : public QDialog {
  Q_OBJECT
 public:
  // With `ui`, a second button offers to open the user guide murelka.txt.
  explicit TlmHlpe(QWidget* opener, UiServices* ui = nullptr);
  QPushButton* OkComd;
  QPushButton* GuideComd = nullptr;
};

class TlmHlfo : public QDialog {
  Q_OBJECT
 public:
  explicit TlmHlfo(QWidget* opener);
  QPushButton* OkComd;
};

class TlmHlvr : public QDialog {
  Q_OBJECT
 public:
  explicit TlmHlvr(QWidget* opener);
  QPushButton* OkComd;
};

}  // namespace murelka
