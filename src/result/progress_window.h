// The progress window of the analysis: a percentage and a growing bar. Shown
// without being modal while the analysis reports its frames.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace murelka {

class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressWindow(QWidget* opener);

  QLabel* messageLabel;   // "解析中。しばらくお待ち下さい。"
  QLabel* percentLabel;   // the percentage, e.g. "50 %"
  QLabel* barFrameLabel;  // the empty bar frame
  QLabel* barLabel;       // the growing bar
  QPushButton* cancelButton;  // "中止", below the bar; shown by OfferCancel only

  // For work that may be stopped (decoding a recording): the window grows by
  // the cancel button's row, the other controls staying where they are; the
  // button rejects the window.
  void OfferCancel();

  // After frame `frameIndex` of `frameCount`: the percentage and the bar.
  void ShowStep(int frameIndex, int frameCount);
};

}  // namespace murelka
