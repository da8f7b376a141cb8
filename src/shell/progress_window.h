// The progress window of the analysis: a percentage and a growing bar. Shown
// without being modal while the analysis reports its frames.
#pragma once

#include <QDialog>

class QLabel;

namespace murelka {

class Tlmindi : public QDialog {
  Q_OBJECT

 public:
  explicit Tlmindi(QWidget* opener);

  QLabel* Label1;  // "解析中。しばらくお待ち下さい。"
  QLabel* Label2;  // the percentage, e.g. "50 %"
  QLabel* Label3;  // the empty bar frame
  QLabel* Label4;  // the growing bar

  // After frame `frameIndex` of `frameCount`: the percentage and the bar.
  void ShowStep(int frameIndex, int frameCount);
};

}  // namespace murelka
