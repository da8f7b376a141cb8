// The result window: the analysed file's name, its raw text and the report,
// with save, print, graph, back and end.
#pragma once

#include <QDialog>
#include <QByteArray>
#include <QStringList>

#include <QString>

#include "ui/path_label.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace murelka {

struct AppContext;

class ResultWindow : public QDialog {
  Q_OBJECT

 public:
  ResultWindow(AppContext& ctx, QWidget* opener);
  ~ResultWindow() override;

  QLabel* fileNameLabel;
  PathLabel* dumpPathLabel;  // the path cut in the middle when long; the whole path as tool tip
  QLabel* rawTextLabel;
  // Beside rawTextLabel, in the free space above the raw text: what the reader found
  // in an accepted dump (the first warning; all of them in its tool tip, and
  // in a message when it is clicked, or reached with Tab and Enter or Space).
  // Hidden when there is nothing to say.
  QLabel* warningsLabel;
  QPlainTextEdit* rawTextEdit;
  QLabel* reportLabel;
  QPlainTextEdit* reportTextEdit;
  QPushButton* saveButton;
  QPushButton* printButton;
  QPushButton* barChartButton;
  QPushButton* backButton;
  QPushButton* endButton;
  // Shown for a recording only (offerWaterfall), in the free space between
  // the graph and back buttons: opens the waterfall window.
  QPushButton* waterfallButton;
  void offerWaterfall(const QByteArray& recordingDiskPath);

  // The texts exactly as held (lines ending in CR LF); the boxes show them.
  QString report() const { return report_; }
  void setReport(const QString& text);
  QString rawText() const { return rawText_; }
  void setRawText(const QString& text);
  // One warning a line; empty hides the line.
  void setWarnings(const QStringList& warnings);
  QString fileCaption() const;
  void setFileCaption(const QString& path);

  // True once the back command has run: the chooser is to open again in mode OpenDump.
  bool backRequested() const { return backRequested_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool GuardReport();
  void Save();
  void Print();
  void ShowBarChart();
  void Back();
  // From here on the chooser no longer shows its paths here.
  void Unload();

  AppContext& ctx_;
  QString report_;
  QString rawText_;
  QStringList warnings_;
  bool backRequested_ = false;
  QByteArray recording_;  // the recording shown, on disk
};

// "開始ボタンを先に押して下さい。": save, print and graph with an empty report.
extern const char* const kNoReportMessage;

}  // namespace murelka
