// The progress window of the analysis: a percentage and a growing bar. Shown
// without being modal while the analysis reports its frames.
#pragma once

#include <QDialog>

class QLabel;

namespace murelka {

class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressWindow(QWidget* opener);

  QLabel* messageLabel;   // "解析中。しばらくお待ち下さい。"
  QLabel* percentLabel;   // the percentage, e.g. "50 %"
  QLabel* barFrameLabel;  // the empty bar frame
  QLabel* barLabel;       // the growing bar

  // After frame `frameIndex` of `frameCount`: the percentage and the bar.
  void ShowStep(int frameIndex, int frameCount);
};

}  // namespace murelka
